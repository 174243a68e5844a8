#pragma once
// Presenter of a concept question: two concept titles and four labels the player
// drags onto four places, two under each concept, and submits. After a wrong
// submission the misplaced labels are marked and glide to where they belong.
#include <vector>

#include "engine/ui/Pointer.h"
#include "quiz/DragDock.h"
#include "quiz/Draggable.h"
#include "quiz/QuestionBaseUI.h"
#include "quiz/QuizViews.h"

namespace Quiz {

class Correlation : public QuestionBaseUI {
public:
    static constexpr std::size_t LABELS = 4;

    engine::ui::Canvas* canvas = nullptr;
    engine::ui::UINode* transferAra = nullptr;
    TextView* areaAName = nullptr;
    TextView* areaBName = nullptr;
    // Every place a label can be dropped on, hit-tested in this order.
    std::vector<DragDock*> docks;
    // The answer places: two under the first concept, then two under the second.
    std::vector<DragDock*> docksResponse;
    std::vector<Draggable*> draggabes;

    Correlation() { questionTime = 40; }

    void InitQuestion(const AwsApi::Questions::QuestionPtr& config) override;
    // The first place whose rectangle, as laid out now, holds the pointer.
    DragDock* GetOverDock(const engine::ui::PointerEvent& e) const;
    void OnButtonSubmit();
    void EnableButtons(bool setEnable);

protected:
    void Awake() override;

private:
    bool IsAnswerPlace(const DragDock* dock) const;
};

}  // namespace Quiz
