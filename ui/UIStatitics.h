#pragma once
// The statistics page: the share of right answers as a ring that fills while its
// percentage counts up, and the way on to the rankings, which waits until they
// are built.
#include <cstdint>

#include "framework/IntPtrVar.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "ui/UIBase.h"
#include "widgets/CurveAnimation.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Label;
}  // namespace engine::ui

namespace UI {

class AlphaActive;
class Strings;

// A curve whose evaluation the page reads; it drives nothing by itself.
class PercentageCurve : public CurveAnimation {
protected:
    void Apply(float) override {}
};

class UIStatitics : public UIBase {
public:
    IntVar* totalQuestionsAnswered = nullptr;
    FloatVar* questionsCorrectRelative = nullptr;
    engine::SceneObject* dataGraph = nullptr;
    engine::SceneObject* noDataGraph = nullptr;
    engine::ui::Label* percentageCorrectText = nullptr;
    engine::ui::Label* percentageIncorrectText = nullptr;
    CurveAnimation* percentageCurveAnimation = nullptr;
    std::int32_t lastPercentage = -1;
    IntPtrVar* rankingLoader = nullptr;
    AlphaActive* waitAnim = nullptr;
    engine::ui::Button* buttonRanking = nullptr;
    // The ring that fills with the shown percentage (optional).
    engine::ui::Image* ring = nullptr;

    void OnCompletePercentageAnimation(const float& finalEvaluation);
    void OnLoadRank(std::intptr_t r);
    // The share of right answers, held to [0, 1]: a damaged save can carry any value.
    float CorrectShare() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::int32_t PercentageAt(float evaluation) const;
    void UpdateLabels();

    Subscriptions subscriptions_;
};

struct StatisticsScreen {
    engine::SceneObject* page = nullptr;
    UIStatitics* screen = nullptr;
    engine::ui::Button* ranking = nullptr;
    engine::ui::Button* development = nullptr;
    engine::ui::Button* back = nullptr;
};
StatisticsScreen BuildStatisticsScreen(engine::SceneObject& screens, const Strings& strings,
                                       IntVar& coreState);

}  // namespace UI
