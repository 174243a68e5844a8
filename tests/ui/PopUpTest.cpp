// The message and choice pop-ups: queueing, the back key, prepared layouts.
#include <gtest/gtest.h>

#include "UiRig.h"
#include "engine/ui/Label.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UIPopUp.h"

namespace {

// Drives the message pop-up and the choice pop-up on the screens rig, from request to closing. A
// message is asked for by assigning the string channel given to BuildPopUp; further ones wait in
// messagesIDs until the one showing is closed by a tap, the back key or OnClick. Choices go
// through the static UIChoicePopUp::Add instead, and their answers come back through delegates
// that the tests record. Because that side is static, the fixture resets it both before building
// and after teardown, so no request crosses from one test to the next.
class PopUpTest : public ScreensRig {
protected:
    void SetUp() override {
        ScreensRig::SetUp();
        UI::UIChoicePopUp::ResetShared();
        popup = UI::BuildPopUp(*screens, strings, channel);
        choice = UI::BuildChoicePopUp(*screens);
        // Init is called by hand because the root is inactive until a message, and a test may
        // assign the channel before running a single frame.
        popup.popup->Init();
        choice.popup->Init();
    }
    void TearDown() override {
        ScreensRig::TearDown();
        UI::UIChoicePopUp::ResetShared();
    }
    void Back() {
        engine::render::InputEvent e;
        e.kind = engine::render::InputEvent::Kind::Key;
        e.key = "Escape";
        // The key is handled within the one frame that follows, so a test can check the outcome as
        // soon as Back returns.
        program->Inject(e);
        program->Frame();
    }
    std::string Text() const { return popup.popup->stringMessage->text(); }

    StringVar channel;
    UI::PopUpScreen popup;
    UI::ChoicePopUpScreen choice;
};

TEST_F(PopUpTest, MessagesQueueAndOnlyTheLastCloseHides) {
    EXPECT_FALSE(popup.root->activeSelf()) << "hidden until a message";
    channel = "Primeira";
    channel = "Segunda";
    channel = "Segunda";  // the same text again is a message again
    Frames(30);
    EXPECT_TRUE(popup.root->activeSelf());
    EXPECT_EQ(Text(), "Primeira");
    // Three assignments less the one on show leaves 2: the showing message is no longer counted,
    // and the repeated text was not merged.
    EXPECT_EQ(popup.popup->messagesIDs.size(), 2u);
    Capture("popup");
    Tap("PopUp/Card/Close");
    EXPECT_EQ(Text(), "Segunda");
    Back();
    // The back key closed the first "Segunda" and brought up the second. Their texts are equal, so
    // only the flag tells that a message is still up.
    EXPECT_TRUE(popup.popup->showing);
    popup.popup->OnClick();
    EXPECT_FALSE(popup.popup->showing);
    EXPECT_TRUE(popup.root->activeSelf()) << "fading out";
    // Has to be shorter than the fade-out, while the one-second waits below have to be longer.
    Seconds(0.2);
    // A message during the fade-out cancels the deactivation.
    channel = "Mais uma";
    Seconds(1);
    EXPECT_TRUE(popup.root->activeSelf());
    EXPECT_EQ(Text(), "Mais uma");
    popup.popup->OnClick();
    Seconds(1);
    EXPECT_FALSE(popup.root->activeSelf());
}

TEST_F(PopUpTest, PreparedLayoutsByName) {
    auto& a = popup.root->CreateChild("sem_internet");
    auto& b = popup.root->CreateChild("sem_internet");
    auto& c = popup.root->CreateChild("outra");
    // Layouts are matched by object name without stopping at the first hit, hence two children of
    // the same name.
    popup.popup->messages = {&a, &b, &c};
    channel = "sem_internet";
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(c.activeSelf());
    EXPECT_FALSE(popup.popup->stringMessage->gameObject().activeSelf());
    // The layout has to be closed first, or the next text would only join the queue.
    popup.popup->OnClick();
    channel = "texto livre";
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(popup.popup->stringMessage->gameObject().activeSelf());
    EXPECT_EQ(Text(), "texto livre");
}

TEST_F(PopUpTest, ChoicesWaitTheirTurnAndTheBackKeyAnswersNothing) {
    std::vector<std::string> answers;
    UI::UIChoicePopUp::Add(
        "Recomeçar o nível?", "Não", "Sim", DelegateGeneric<int>([&](const int& i) {
            answers.push_back("a" + std::to_string(i));
            // A choice opened from a handler shows right after.
            UI::UIChoicePopUp::Add("Tem certeza?", "Não", "Sim",
                                   DelegateGeneric<int>([&](const int& j) {
                                       answers.push_back("c" + std::to_string(j));
                                   }));
        }));
    // Queued while the first choice is up, so it stands ahead of the one the handler adds later.
    UI::UIChoicePopUp::Add("Segunda", "0", "1", DelegateGeneric<int>([&](const int& i) {
                               answers.push_back("b" + std::to_string(i));
                           }));
    Frames(30);
    Capture("choice");
    EXPECT_EQ(choice.popup->stringMessage->text(), "Recomeçar o nível?");
    EXPECT_EQ(choice.popup->option1->text(), "Sim");
    Tap("Choice/Card/Option1");
    // The handler receives the index of the tapped option: Option1, "Sim", gives "a1".
    EXPECT_EQ(answers, (std::vector<std::string>{"a1"}));
    EXPECT_EQ(choice.popup->stringMessage->text(), "Segunda") << "queued before the handler's";
    Back();
    EXPECT_EQ(answers.size(), 1u) << "dismissed without an answer";
    EXPECT_EQ(choice.popup->stringMessage->text(), "Tem certeza?");
    Tap("Choice/Card/Option0");
    EXPECT_EQ(answers, (std::vector<std::string>{"a1", "c0"}));
    EXPECT_FALSE(UI::UIChoicePopUp::showing);
    choice.popup->OnClick(1);  // nothing showing: nothing happens
    EXPECT_EQ(answers.size(), 2u);

    // The asker of a choice can hear of its dismissal; an answered one is not dismissed.
    int dismissed = 0;
    // The answer delegate is left empty and only the dismissal one is set, so answering has to
    // cope with having nobody to tell.
    UI::UIChoicePopUp::Add("Sair do quiz?", "Sair", "Ficar", {},
                           DelegateVoid([&] { ++dismissed; }));
    Tap("Choice/Card/Option1");
    EXPECT_EQ(dismissed, 0);
    UI::UIChoicePopUp::Add("Sair do quiz?", "Sair", "Ficar", {},
                           DelegateVoid([&] { ++dismissed; }));
    Back();
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(UI::UIChoicePopUp::showing);

    // Without a pop-up, a request is dropped.
    choice.root->Destroy();
    Frames(1);
    UI::UIChoicePopUp::Add("x", "0", "1", {});
    EXPECT_FALSE(UI::UIChoicePopUp::showing);
}

}  // namespace
