#pragma once
// The personal development page: the player's shares (right answers, time, points
// and the three question categories) as a radar chart, each theme's share of right
// answers, and the best and worst theme named in a sentence.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/IntPtrVar.h"
#include "framework/Variables.h"
#include "ui/UIBase.h"

class QuestionThemes;

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace UI {

class GraphCA;
class RecycledList;
class Strings;

class UIPersonalDevelopment : public UIBase {
public:
    static constexpr std::size_t CORNERS = 6;

    // The chart's corners 1 to 6, each a share from 0 to 1.
    std::array<FloatVar*, CORNERS> shares{};
    std::array<engine::ui::Label*, CORNERS> shareLabels{};
    // The question themes (QuestionThemes) and the best and worst of them.
    IntPtrVar* themeList = nullptr;
    IntPtrVar* themeBest = nullptr;
    IntPtrVar* themeWorst = nullptr;
    IntVar* totalQuestionsAnswered = nullptr;
    engine::ui::Label* summary = nullptr;
    RecycledList* themeRows = nullptr;
    engine::SceneObject* noData = nullptr;
    const Strings* strings = nullptr;

    // What the chart draws: the shares held to [0, 1] (position 0 unused).
    std::array<FloatVar, CORNERS + 1> chartValues;

    struct ThemeRow {
        engine::ui::Label* name = nullptr;
        engine::ui::Label* share = nullptr;
        engine::ui::Image* bar = nullptr;
    };
    std::vector<ThemeRow> rows;

    void BindRow(std::size_t slot, std::size_t index);
    const std::string& SummaryText() const;

protected:
    void OnEnable() override;

private:
    struct ThemeLine {
        std::string name;
        float share = 0;
    };
    std::vector<ThemeLine> lines_;
    std::string summary_;
};

struct DevelopmentScreen {
    engine::SceneObject* page = nullptr;
    UIPersonalDevelopment* screen = nullptr;
    GraphCA* chart = nullptr;
};
DevelopmentScreen BuildDevelopmentScreen(engine::SceneObject& screens, const Strings& strings,
                                         IntVar& coreState);

}  // namespace UI
