// The concept question on the real play screen, driven through the engine's pointer
// routing: drops on free, taken and no places, a place that moved after the layout,
// a gesture the engine loses, and the marks and moves after a submission.
#include <gtest/gtest.h>

#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "quiz/ChoiceScreens.h"
#include "quiz/PlayChannels.h"

namespace {

using namespace AwsApi::Questions;
using State = Quiz::QuestionBaseUI::State;
using K = engine::render::InputEvent::Kind;

std::shared_ptr<ConceptQuestion> MakeConcept() {
    auto q = std::make_shared<ConceptQuestion>();
    q->Id = "c1";
    // Two concepts with two options each give the four labels. The blanks around the first concept
    // test trimming, and the long second one forces the text to fit its card.
    q->Concepts = std::vector<ConceptMap>{
        {{"Concept", " Ao receber o cliente "}, {"Option1", "Sorrir"}, {"Option2", "Olhar"}},
        {{"Concept",
          "Ao se despedir, uma frase bem longa que precisa quebrar em várias linhas "
          "para caber no cartão do conceito"},
         {"Option1", "Agradecer"},
         {"Option2", "Convidar"}}};
    return q;
}

// The session's channels are the fixture's own members, as the game holds them.
class Correlation : public Quiz::PlayChannels, public ::testing::Test {
protected:
    // Owns the world in which the screen is built, so the pointers in `screen` are good only until
    // TearDown resets it.
    std::unique_ptr<engine::automation::Program> program;
    Quiz::PlayScreen screen;
    std::vector<Quiz::QuestionResult::Type> results;

    void SetUp() override {
        engine::automation::ProgramOptions options;
        options.headless = true;
        options.surfaceWidth = SurfaceWidth();
        program = std::make_unique<engine::automation::Program>(options);
        ASSERT_TRUE(program->ok());
        screen = Quiz::BuildPlayScreen(program->world(), Assets());
        questionResult.ValueSet +=
            Delegate<Quiz::QuestionResultPtr>([this](const Quiz::QuestionResultPtr& r) {
                results.push_back(r->Result);
                // Several pairings are no one answer: the record leaves the choice out.
                EXPECT_FALSE(r->ChosenAnswer);
            });
        questionListInit.SetLists(
            std::make_shared<QuestionSequence>(QuestionSequence{MakeConcept()}), nullptr);
        for (int i = 0; i < 120 && presenter().state != State::Ingame; ++i) {
            program->Frame();
        }
        ASSERT_EQ(presenter().state, State::Ingame);
    }
    void TearDown() override { program.reset(); }
    virtual int SurfaceWidth() const { return 720; }

    Quiz::Correlation& presenter() { return *screen.correlation.presenter; }
    // The label with this text, wherever the shuffle put it.
    Quiz::Draggable* Label(const std::string& text) {
        for (std::size_t i = 0; i < screen.correlation.labels.size(); ++i) {
            // labels and labelTexts run in parallel: entry i of one belongs to entry i of the
            // other.
            if (screen.correlation.labelTexts[i]->label->text() == text) {
                return screen.correlation.labels[i];
            }
        }
        ADD_FAILURE() << "no label " << text;
        return nullptr;
    }
    static engine::Vector2 Centre(const engine::Component* c) {
        // Gives the centre in the same screen coordinates that pointer events use, so it can be
        // passed straight to Drag. It is read afresh on each call and follows a node that has
        // moved.
        return c->gameObject().GetComponent<engine::ui::UINode>()->screenCenter();
    }
    void Pointer(K kind, engine::Vector2 at) {
        engine::render::InputEvent e;
        e.kind = kind;
        e.position = at;
        program->Inject(e);
        // One frame per event, so each is routed before the next is injected.
        program->Frame();
    }
    // Press on the label, move in steps, release at `to`.
    void Drag(const engine::Component* label, engine::Vector2 to, bool release = true) {
        // Taken before the press, because the label follows the pointer once it is being dragged.
        const engine::Vector2 from = Centre(label);
        Pointer(K::PointerDown, from);
        for (int i = 1; i <= 8; ++i) {
            // The fraction runs from 1/8 to 1, so the last move lands exactly on the target. The
            // cast matters: in whole numbers i / 8 would be 0 until the final step.
            Pointer(K::PointerMove, engine::Vector2::Lerp(from, to, static_cast<float>(i) / 8));
        }
        if (release) {
            Pointer(K::PointerUp, to);
        }
    }
    Quiz::DragDock* Answer(int i) {
        return screen.correlation.answers[static_cast<std::size_t>(i)];
    }
    Quiz::DragDock* Home(int i) { return screen.correlation.homes[static_cast<std::size_t>(i)]; }
    bool On(const Quiz::Draggable* label, const Quiz::DragDock* dock) {
        // The link is stored in three places: the label's dock, the dock's label and the scene
        // parent. A move that updated only some of them fails here.
        return label->currentDragDock == dock && dock->GetDraggable() == label &&
               label->gameObject().parent() == &dock->gameObject();
    }
    // Past the answer's wait and the glides.
    void Settle() { program->world().RunFrames(150); }
    // The label sits on its place's centre.
    void ExpectCentred(const Quiz::Draggable* label) {
        const auto a = Centre(label), b = Centre(label->currentDragDock);
        EXPECT_NEAR(a.x, b.x, 0.5f);
        EXPECT_NEAR(a.y, b.y, 0.5f);
    }
};

}  // namespace

TEST_F(Correlation, ShowsTheConceptsTrimmedAndEveryLabelAtHome) {
    EXPECT_EQ(screen.correlation.conceptA->label->text(), "Ao receber o cliente");
    const auto* b = screen.correlation.conceptB->label;
    // The long concept may shrink to fit, but not below the label's smallest size.
    EXPECT_GE(b->fontSize, b->minFontSize);
    for (std::size_t i = 0; i < 4; ++i) {
        // Label i starts in home place i whatever text it carries; the shuffle is in the texts,
        // which is why the other tests look labels up by text.
        EXPECT_TRUE(On(screen.correlation.labels[i], Home(static_cast<int>(i)))) << i;
    }
}

TEST_F(Correlation, DropsMoveALabelOnlyOntoAFreePlace) {
    Quiz::Draggable* sorrir = Label("Sorrir");
    Quiz::Draggable* olhar = Label("Olhar");
    // Kept before the drag, since currentDragDock changes with a successful drop.
    Quiz::DragDock* sorrirHome = sorrir->currentDragDock;
    Drag(sorrir, Centre(Answer(0)));
    EXPECT_TRUE(On(sorrir, Answer(0))) << "a free answer place";
    ExpectCentred(sorrir);
    EXPECT_EQ(sorrirHome->GetDraggable(), nullptr);

    Quiz::DragDock* olharHome = olhar->currentDragDock;
    // Sorrir still holds this place from the step above.
    Drag(olhar, Centre(Answer(0)));
    EXPECT_TRUE(On(olhar, olharHome)) << "a taken place sends it back";
    ExpectCentred(olhar);

    Drag(olhar, {360, 1000});  // between the home places and the submit button
    EXPECT_TRUE(On(olhar, olharHome)) << "outside every place";
    ExpectCentred(olhar);

    // The first drop emptied this home place, so it accepts a label just as a free answer place
    // does.
    Drag(sorrir, Centre(sorrirHome));
    EXPECT_TRUE(On(sorrir, sorrirHome)) << "an empty home place";
}

TEST_F(Correlation, HitsFollowThePlacesWhereTheyAreNow) {
    Quiz::Draggable* sorrir = Label("Sorrir");
    // The answer place moves down after the screen was first laid out.
    auto* node = Answer(1)->gameObject().GetComponent<engine::ui::UINode>();
    const engine::Vector2 before = Centre(Answer(1));
    node->anchoredPosition.y += 60;
    const engine::Vector2 after = Centre(Answer(1));
    ASSERT_GT(after.y, before.y + 30);
    // The moved centre is over 30 below the old one, so this point lies more than 70 below it. A
    // drop judged by the first layout would miss the place.
    Drag(sorrir, {after.x, after.y + 40});  // inside only the moved rectangle
    EXPECT_TRUE(On(sorrir, Answer(1)));
}

// A wider window: the canvas is centred with bars at the sides, and drops still land
// where the places are shown.
class CorrelationWide : public Correlation {
protected:
    int SurfaceWidth() const override { return 1000; }
};

TEST_F(CorrelationWide, DropsLandOnThePlacesAsShown) {
    // Makes sure there really are side bars; without an offset this test would show no more than
    // the ordinary one.
    ASSERT_GT(screen.canvas->offset().x, 100);
    Quiz::Draggable* olhar = Label("Olhar");
    Drag(olhar, Centre(Answer(2)));
    EXPECT_TRUE(On(olhar, Answer(2)));
    ExpectCentred(olhar);
}

TEST_F(Correlation, ALostGestureOrAFrozenBoardPutsTheLabelBack) {
    Quiz::Draggable* sorrir = Label("Sorrir");
    Quiz::DragDock* home = sorrir->currentDragDock;
    // The drag is left without a release, so the label is still held over a free answer place.
    Drag(sorrir, Centre(Answer(0)), false);
    ASSERT_TRUE(sorrir->dragging());
    // A second press (another finger, a release the window never saw) starts afresh.
    Pointer(K::PointerDown, {360, 1000});
    Pointer(K::PointerUp, {360, 1000});
    EXPECT_FALSE(sorrir->dragging());
    EXPECT_TRUE(On(sorrir, home));
    ExpectCentred(sorrir);

    // The time runs out mid-drag: the board freezes and the label goes home.
    Drag(sorrir, Centre(Answer(0)), false);
    ASSERT_TRUE(sorrir->dragging());
    // Called directly, as if the time had run out. The label must be home again at once, before
    // another frame runs.
    presenter().EnableButtons(false);
    EXPECT_TRUE(On(sorrir, home));
    // The late release comes over a free place, so only the freeze can keep the label from landing
    // there.
    Pointer(K::PointerUp, Centre(Answer(0)));
    EXPECT_TRUE(On(sorrir, home)) << "a frozen board takes no drop";
}

TEST_F(Correlation, AllRightIsCorrect) {
    Drag(Label("Sorrir"), Centre(Answer(0)));
    Drag(Label("Olhar"), Centre(Answer(1)));
    Drag(Label("Agradecer"), Centre(Answer(2)));
    Drag(Label("Convidar"), Centre(Answer(3)));
    // Answer places 0 and 1 belong to the first concept and 2 and 3 to the second, so each label
    // sits under its own concept.
    presenter().OnButtonSubmit();
    Settle();
    EXPECT_EQ(results,
              std::vector<Quiz::QuestionResult::Type>{Quiz::QuestionResult::Type::Correct});
    for (auto* look : screen.correlation.looks) {
        // Right answers get no mark of their own; they keep the look they had.
        EXPECT_EQ(look->look(), "Normal");
    }
}

TEST_F(Correlation, SwappedLabelsAreMarkedAndTradePlaces) {
    Drag(Label("Sorrir"), Centre(Answer(2)));  // under the other concept
    Drag(Label("Olhar"), Centre(Answer(1)));
    Drag(Label("Agradecer"), Centre(Answer(0)));  // under the other concept
    Drag(Label("Convidar"), Centre(Answer(3)));
    // Each of the two misplaced labels needs the place the other one holds, so the correction has
    // to be an exchange and cannot wait for a free place.
    presenter().OnButtonSubmit();
    Settle();
    EXPECT_EQ(results,
              std::vector<Quiz::QuestionResult::Type>{Quiz::QuestionResult::Type::Incorrect});
    auto lookOf = [this](const Quiz::Draggable* d) {
        for (std::size_t i = 0; i < 4; ++i) {
            // looks follows the order of labels, so the index found here also picks the label's
            // look.
            if (screen.correlation.labels[i] == d) {
                return screen.correlation.looks[i]->look();
            }
        }
        return std::string();
    };
    EXPECT_TRUE(On(Label("Sorrir"), Answer(0)));
    EXPECT_TRUE(On(Label("Agradecer"), Answer(2)));
    // The mark stays after the label has moved, so the player can still see which ones were placed
    // wrongly.
    EXPECT_EQ(lookOf(Label("Sorrir")), "Wrong");
    EXPECT_EQ(lookOf(Label("Agradecer")), "Wrong");
    EXPECT_EQ(lookOf(Label("Olhar")), "Normal");
    EXPECT_EQ(lookOf(Label("Convidar")), "Normal");
    ExpectCentred(Label("Sorrir"));
    ExpectCentred(Label("Agradecer"));
}

TEST_F(Correlation, AnEmptyPlaceGetsTheLabelThatBelongsThereMarkedWrong) {
    Drag(Label("Sorrir"), Centre(Answer(0)));
    Drag(Label("Olhar"), Centre(Answer(1)));
    Drag(Label("Agradecer"), Centre(Answer(2)));
    presenter().OnButtonSubmit();
    Quiz::Draggable* convidar = Label("Convidar");
    // The new place is assigned within the submission itself, before any frame. Only the glide
    // takes time, so position and parent are checked after Settle.
    EXPECT_EQ(convidar->currentDragDock, Answer(3));
    Settle();
    EXPECT_EQ(results,
              std::vector<Quiz::QuestionResult::Type>{Quiz::QuestionResult::Type::Incorrect});
    EXPECT_TRUE(On(convidar, Answer(3)));
    ExpectCentred(convidar);
    for (std::size_t i = 0; i < 4; ++i) {
        // A label that was never placed counts as a mistake and is marked, while the three placed
        // rightly stay Normal.
        EXPECT_EQ(screen.correlation.looks[i]->look(),
                  screen.correlation.labels[i] == convidar ? "Wrong" : "Normal");
    }
}
