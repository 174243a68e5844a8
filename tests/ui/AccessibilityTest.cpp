// Every screen of this folder for players who need it: touch targets at least 88 high
// on the 720-wide layout, and every text still inside its box at the largest text size.
#include <gtest/gtest.h>

#include <functional>

#include "UiRig.h"
#include "engine/ui/Controls.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "ui/UIAvatar.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UILogin.h"
#include "ui/UIPopUp.h"
#include "ui/UIQuizSummary.h"
#include "ui/UIResultCorrect.h"
#include "ui/UIResultIncorrect.h"
#include "ui/UIResultTimeout.h"
#include "ui/UIStatus.h"

namespace {

using UI::CoreState;

// Visits the object before its children and goes down to any depth. Inactive objects are visited
// too, so the visitor has to filter them itself.
void Walk(engine::SceneObject& o, const std::function<void(engine::SceneObject&)>& visit) {
    visit(o);
    for (const auto& child : o.children()) {
        Walk(*child, visit);
    }
}

// Each test runs once per text scale, which is the parameter. All the screens are built into one
// rig, and the test then opens them one after another.
class AccessibilityTest : public ScreensRig, public testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        // The scale is static, shared by all labels, so it is set before the rig and the screens
        // exist, and TearDown puts it back to 1.
        engine::ui::Label::SetTextScale(GetParam());
        ScreensRig::SetUp();
        UI::UIChoicePopUp::ResetShared();
        // The login's backend is not asked here: empty channels are enough.
        auto login = UI::BuildLoginScreen(*screens, strings, coreState).login;
        // The screens keep plain pointers to the fixture's variables. Each pointer is set before
        // the Init loop below runs.
        login->aws = &awsObj;
        login->nuvPlayer = &playerObj;
        bases.push_back(login);
        auto avatar = UI::BuildAvatarScreen(*screens, strings, coreState);
        avatar.avatar->nickname = &nickname;
        bases.push_back(avatar.avatar);
        auto status = UI::BuildStatusScreen(*screens, strings, coreState);
        status.status->currentArea = &area;
        status.status->currentLevel = &level;
        status.status->currentLevelIndex = &levelIndex;
        status.status->storeEvent = &storeEvent;
        status.status->nickname = &nickname;
        bases.push_back(status.status);
        bases.push_back(UI::BuildResultCorrectScreen(*screens, strings, coreState).screen);
        auto incorrect = UI::BuildResultIncorrectScreen(*screens, strings, coreState);
        incorrect.screen->questionResult = &result;
        bases.push_back(incorrect.screen);
        auto timeout = UI::BuildResultTimeoutScreen(*screens, strings, coreState);
        timeout.screen->questionResult = &result;
        bases.push_back(timeout.screen);
        bases.push_back(UI::BuildQuizSummaryScreen(*screens, strings, coreState).screen);
        // The two pop-ups stay out of bases because coreState does not open them. They get their
        // own Init here and their own checks at the end of the test.
        popup = UI::BuildPopUp(*screens, strings, popupSet);
        popup.popup->Init();
        choice = UI::BuildChoicePopUp(*screens);
        choice.popup->Init();
        // Init runs while the variables are still unset. The level, area, nickname and result are
        // assigned afterwards, so the screens meet them as changes.
        for (auto* b : bases) {
            b->Init();
        }

        auto l = std::make_shared<GameData::Level>();
        l->levelName = "Nível 1 - Primeiros Passos";
        level = l;
        auto a = std::make_shared<GameData::Area>();
        a->name = "Recepção e Acolhimento";
        a->stages = {std::make_shared<GameData::Stage>(), std::make_shared<GameData::Stage>()};
        area = a;
        nickname = "Aninha";
        // A long right answer, as the demo questions have.
        auto q = std::make_shared<AwsApi::Questions::ObjectiveQuestion>();
        q->Answers = std::vector<std::string>{
            "Aproximar-se e perguntar: \"Posso ajudar a encontrar algo?\"", "Outra"};
        q->CorrectAnswer = 1;
        auto r = std::make_shared<Quiz::QuestionResult>();
        r->Question = q;
        r->Result = Quiz::QuestionResult::Type::TimeOut;
        // The incorrect and the timeout screens point to this same variable, so both show the one
        // long answer.
        result = r;
    }
    void TearDown() override {
        ScreensRig::TearDown();
        UI::UIChoicePopUp::ResetShared();
        // Without this, a later test in the same process would lay out its labels at the scale of
        // the last run.
        engine::ui::Label::SetTextScale(1.0f);
    }
    // Each screen in turn, laid out, then every target and text on it checked.
    void CheckShowing(engine::SceneObject& root, const std::string& what) {
        Walk(root, [&](engine::SceneObject& o) {
            // Hidden objects are skipped, so a screen that never opened would yield no failures
            // here. The count in targets exists to notice that.
            if (!o.activeInHierarchy()) {
                return;
            }
            const auto* node = o.GetComponent<engine::ui::UINode>();
            if (!node) {
                return;
            }
            const engine::Rect r = node->canvasRect();
            // Only the height is held to the minimum; the width is not checked.
            if (o.GetComponent<engine::ui::Button>() || o.GetComponent<engine::ui::InputField>()) {
                EXPECT_GE(r.height, 88) << what << ": " << o.name();
                ++targets;
            }
            const auto* label = o.GetComponent<engine::ui::Label>();
            // Only labels with a fixed box are measured. Empty ones and those with another
            // autoSize mode are left out.
            if (label && !label->text().empty() && label->autoSize == engine::ui::AutoSize::None) {
                // One unit of overrun is allowed: in a box 40 high, text of 41 passes and text of
                // 41.5 fails.
                EXPECT_LE(label->textSize().y, r.height + 1) << what << ": " << label->text();
                // Wrapped text breaks into more lines, so its height tells whether it fits.
                // Unwrapped text can also run out sideways, so its width is checked too.
                if (!label->wrap) {
                    EXPECT_LE(label->textSize().x, r.width + 1) << what << ": " << label->text();
                }
            }
        });
    }

    std::vector<UI::UIBase*> bases;
    UI::PopUpScreen popup;
    UI::ChoicePopUpScreen choice;
    StringVar nickname, popupSet;
    AreaVar area;
    LevelVar level;
    IntVar levelIndex;
    IntPtrVar storeEvent;
    QuestionResultVar result;
    AWSAPIObj awsObj;
    NuvPlayerObj playerObj;
    // Adds up over all CheckShowing calls of one test, not per screen.
    int targets = 0;
};

TEST_P(AccessibilityTest, TargetsAreLargeAndTextsFit) {
    for (auto* screen : bases) {
        // Writing a screen's own state opens it, and the 40 frames let it settle before its
        // rectangles are read.
        coreState = UI::ToInt(screen->IDState);
        Frames(40);
        CheckShowing(screen->gameObject(), screen->gameObject().name());
    }
    coreState = 0;
    Frames(40);
    popupSet = "Você saiu do quiz, e ele não foi contado. Jogue a etapa de novo quando quiser.";
    UI::UIChoicePopUp::Add(strings.Get("quiz.leave.question"), strings.Get("quiz.leave.leave"),
                           strings.Get("quiz.leave.stay"), {});
    Frames(40);
    // The name depends on the scale, so the second run does not overwrite the picture of the
    // first.
    Capture(GetParam() > 1 ? "popups_large_text" : "popups");
    CheckShowing(*popup.root, "message pop-up");
    CheckShowing(*choice.root, "choice pop-up");
    // Guards against passing with nothing on show: at least 11 targets must have been measured
    // over all the screens and pop-ups.
    EXPECT_GT(targets, 10) << "the screens' buttons and fields were seen";
}

INSTANTIATE_TEST_SUITE_P(TextSizes, AccessibilityTest, testing::Values(1.0f, 1.5f),
                         [](const testing::TestParamInfo<float>& p) {
                             // gtest takes only letters, digits and underscores here, so "1.5"
                             // could not be a name. Names must also be unique: a third size above
                             // 1 would repeat "Largest" and needs a name of its own.
                             return p.param > 1 ? std::string("Largest") : std::string("Normal");
                         });

}  // namespace
