// The true/false and multiple-choice presenters: judging, revealing the right answer, bad records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "QuizRig.h"
#include "engine/platform/Log.h"
#include "webassets/QuizWebAssets.h"

namespace {

using namespace quiztest;

// Plays single questions on the presenters of a QuizRig and checks the look of the fake buttons,
// the results announced and the warnings logged. Choice hooks one listener onto three presenters,
// and its Play carries a question past the intro, so a test can press a button and then step game
// time through the reveal and the result. Picture adds a temporary directory and a QuizWebAssets
// object. Its tests register their questions with CreateList before InitQuestion, then call
// Settle, because pictures arrive from a worker and not within the call.
class Choice : public ::testing::Test {
protected:
    QuizRig rig;
    engine::LogCapture logs;
    std::vector<Quiz::QuestionResultPtr> results;

    void SetUp() override {
        // The presenters are cast to their common base so that one loop can hook them all. They
        // share one vector, so a test that plays several questions must clear it or count on from
        // the earlier results.
        for (Quiz::QuestionBaseUI* p : {static_cast<Quiz::QuestionBaseUI*>(rig.trueFalse),
                                        static_cast<Quiz::QuestionBaseUI*>(rig.objective),
                                        static_cast<Quiz::QuestionBaseUI*>(rig.image)}) {
            p->onResult.AddListener(
                [this](const Quiz::QuestionResultPtr& r) { results.push_back(r); });
        }
    }
    // A presenter is still in its intro after 0.45 s and ignores answers until that ends; 0.6 s is
    // enough to reach play, so a press right after this call counts.
    void Play(Quiz::QuestionBaseUI& p, const QuestionPtr& q) {
        p.InitQuestion(q);
        rig.Step(0.6);
    }
    // Needs at least one result, since back() on an empty vector is undefined.
    QuestionResult::Type Last() const { return results.back()->Result; }
};

TEST_F(Choice, TrueFalseJudgesBothButtonsAndRevealsTheRightOne) {
    struct Case {
        bool answer;
        bool pressTrue;
        QuestionResult::Type outcome;
        std::string pressedLook;
        std::string revealed;  // look of the other button after the reveal delay
    };
    // In the second row the statement is false and True is pressed: the True button looks Wrong at
    // once, and the False button turns Right after the delay. When the press was right, the other
    // button stays Normal.
    const Case cases[] = {
        {false, false, QuestionResult::Type::Correct, "Right", "Normal"},
        {false, true, QuestionResult::Type::Incorrect, "Wrong", "Right"},
        {true, true, QuestionResult::Type::Correct, "Right", "Normal"},
        {true, false, QuestionResult::Type::Incorrect, "Wrong", "Right"},
    };
    for (const auto& c : cases) {
        results.clear();
        Play(*rig.trueFalse, MakeBoolean("tf", c.answer, "  Statement \n"));
        EXPECT_EQ(rig.trueFalseText.text, "Statement");
        FakeButton& pressed = c.pressTrue ? rig.trueView : rig.falseView;
        FakeButton& other = c.pressTrue ? rig.falseView : rig.trueView;
        (c.pressTrue ? rig.trueFalse->questionButtonTrue : rig.trueFalse->questionButtonFalse)
            ->Press();
        EXPECT_EQ(pressed.Look(), c.pressedLook);
        EXPECT_EQ(other.Look(), "Normal");
        rig.Step(0.7);
        EXPECT_EQ(other.Look(), "Normal");  // not yet: 0.75 s
        rig.Step(0.1);
        EXPECT_EQ(other.Look(), c.revealed);
        // Outlasts the wait after an answer, about 1 s when right and 1.5 s when wrong, and the
        // outro too, so the next case starts from an idle presenter.
        rig.Step(3);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(Last(), c.outcome);
        EXPECT_EQ(results.back()->ChosenAnswer, c.pressTrue ? "true" : "false");
    }
}

TEST_F(Choice, ObjectiveShowsOneButtonPerAnswerTrimmed) {
    Play(*rig.objective, MakeObjective("o1", 2, {" Red ", "Green\n", "Blue"}));
    EXPECT_EQ(rig.objectiveText.text, "Which one?");
    EXPECT_EQ(rig.objectiveViews[0].label, "Red");
    EXPECT_EQ(rig.objectiveViews[1].label, "Green");
    EXPECT_EQ(rig.objectiveViews[2].label, "Blue");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rig.objective->buttons[i]->gameObject().activeSelf());
        // dataPtr holds the slot's index counted from zero, in the order of the record's answers.
        EXPECT_EQ(rig.objective->buttons[i]->dataPtr, i);
        EXPECT_TRUE(rig.objectiveViews[i].interactable);
    }
    EXPECT_FALSE(rig.objective->buttons[3]->gameObject().activeSelf());
    // The record counts answers from one and the presenter from zero, so position 2 becomes index
    // 1.
    EXPECT_EQ(rig.objective->correctIndex, 1);
    // Spaces and line breaks around an answer are trimmed for display and do not make the record a
    // bad one.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(Choice, ObjectiveRightPressMarksOnlyThePressedButton) {
    Play(*rig.objective, MakeObjective("o1", 2, {"a", "b", "c"}));
    rig.objective->buttons[1]->Press();
    // Runs well past the reveal delay, so the Normal looks below show that a right press reveals
    // nothing further.
    rig.Step(3);
    EXPECT_EQ(rig.objectiveViews[1].Look(), "Right");
    EXPECT_EQ(rig.objectiveViews[0].Look(), "Normal");
    EXPECT_EQ(rig.objectiveViews[2].Look(), "Normal");
    EXPECT_EQ(Last(), QuestionResult::Type::Correct);
}

TEST_F(Choice, ObjectiveWrongPressRevealsTheRightButtonLaterAndLocksTheRest) {
    Play(*rig.objective, MakeObjective("o1", 2, {"a", "b", "c"}));
    rig.objective->buttons[2]->Press();
    EXPECT_EQ(rig.objectiveViews[2].Look(), "Wrong");
    EXPECT_EQ(rig.objectiveViews[1].Look(), "Normal");
    EXPECT_FALSE(rig.objectiveViews[0].interactable);
    rig.objective->buttons[0]->Press();  // disabled: ignored
    EXPECT_EQ(rig.objectiveViews[0].Look(), "Normal");
    rig.Step(0.8);
    EXPECT_EQ(rig.objectiveViews[1].Look(), "Right");
    rig.Step(3);
    // Two presses but one result: the wrong press locked the other slots before the second one
    // came.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Last(), QuestionResult::Type::Incorrect);
    EXPECT_EQ(results[0]->ChosenAnswer, "c");  // the first press, not the ignored one
}

// The answer chosen is the pressed answer's text as the record holds it, untrimmed, so the
// report groups it with the table's own answers; a slot outside the answers names nothing.
TEST_F(Choice, TheChosenAnswerIsThePressedAnswersRecordText) {
    Play(*rig.objective, MakeObjective("o1", 2, {" Red ", "Green", "Blue"}));
    rig.objective->buttons[0]->Press();
    rig.Step(3);
    ASSERT_EQ(results.size(), 1u);
    // The button shows "Red", but the result keeps the spaces of the record.
    EXPECT_EQ(results[0]->ChosenAnswer, " Red ");

    Play(*rig.objective, MakeObjective("o2", 1, {"a", "b"}));
    // Calls the handler directly, with no button and a slot beyond the two answers. It must still
    // be judged Incorrect and leave ChosenAnswer unset.
    rig.objective->OnButton(nullptr, 7);
    rig.Step(3);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1]->Result, QuestionResult::Type::Incorrect);
    EXPECT_FALSE(results[1]->ChosenAnswer);
}

TEST_F(Choice, ARevealDueAfterTheNextQuestionStartedIsDropped) {
    Play(*rig.objective, MakeObjective("o1", 2, {"a", "b", "c"}));
    // Slot 0 is wrong here, so this press schedules slot 1 to turn Right 0.75 s later.
    rig.objective->buttons[0]->Press();
    rig.objective->HideImd();  // the session moved on at once
    // Play uses 0.6 s and the next step 0.5 s, so the old reveal would fall due in between. In
    // this question slot 0 is right, so only a leftover reveal could mark slot 1.
    Play(*rig.objective, MakeObjective("o2", 1, {"a", "b", "c"}));
    rig.Step(0.5);
    EXPECT_EQ(rig.objectiveViews[1].Look(), "Normal");
}

TEST_F(Choice, BadRecordsAreJudgedSafelyAndNamedOnce) {
    struct Case {
        const char* name;
        int correct;
        std::vector<std::string> answers;
        bool image;
        int press;
        QuestionResult::Type outcome;
        int revealed;  // slot that turns Right after the delay, -1 for none
    };
    const Case cases[] = {
        // Objective positions are not clamped: 0 means no right answer at all.
        {"objective zero", 0, {"a", "b"}, false, 0, QuestionResult::Type::Incorrect, -1},
        {"objective past the answers",
         5,
         {"a", "b", "c"},
         false,
         1,
         QuestionResult::Type::Incorrect,
         -1},
        {"objective past the slots",
         6,
         {"a", "b", "c", "d", "e", "f"},
         false,
         0,
         QuestionResult::Type::Incorrect,
         -1},
        // Picture questions clamp: 0 becomes the first answer, too far becomes none.
        {"image zero", 0, {"a", "b"}, true, 0, QuestionResult::Type::Correct, -1},
        {"image past the answers", 9, {"a", "b"}, true, 1, QuestionResult::Type::Incorrect, -1},
    };
    // Results and logs are cleared for each row, so the counts of one below belong to that record
    // alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        logs.Clear();
        Quiz::QuestionBaseUI& presenter =
            c.image ? static_cast<Quiz::QuestionBaseUI&>(*rig.image) : *rig.objective;
        FakeButton* views = c.image ? rig.imageViews : rig.objectiveViews;
        auto& buttons = c.image ? rig.image->buttons : rig.objective->buttons;
        // Both branches are wrapped in QuestionPtr to give the conditional a single type.
        QuestionPtr q = c.image
                            ? QuestionPtr(MakeImage("bad", c.correct, c.answers, "http://h/x.png"))
                            : QuestionPtr(MakeObjective("bad", c.correct, c.answers));
        Play(presenter, q);
        buttons[static_cast<std::size_t>(c.press)]->Press();
        // Covers the reveal delay and the longer wait after a wrong answer, so a wrongly revealed
        // slot would already show.
        rig.Step(3.5);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(Last(), c.outcome);
        // The pressed slot is left out because it may rightly look Right: with picture position 0
        // clamped to the first answer, pressing slot 0 is correct.
        for (int i = 0; i < QuizRig::SLOTS; ++i) {
            if (i != c.press) {
                EXPECT_NE(views[i].Look(), "Right") << i;
            }
        }
        // Counted after the whole play, so judging and revealing must not repeat the warning given
        // for the record.
        EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "Question bad "));
    }
}

TEST_F(Choice, EmptyTextsAndMissingAnswersStillPlay) {
    auto q = MakeObjective("empty", 1, {});
    q->Question = std::nullopt;
    q->Answers = std::nullopt;
    Play(*rig.objective, q);
    for (auto* b : rig.objective->buttons) {
        EXPECT_FALSE(b->gameObject().activeSelf());
    }
    EXPECT_EQ(rig.objectiveText.text, "");
    // The question text and the answers are both missing, yet the record gets one warning, not one
    // for each fault.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "Question empty has a bad record"));
    // With every button inactive nothing can be pressed, so the question can end only when its
    // time runs out.
    rig.Step(41);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Last(), QuestionResult::Type::TimeOut);

    logs.Clear();
    results.clear();
    // A statement of one space is empty once trimmed and is reported as bad, but the true/false
    // answer is still usable and judged as normal.
    Play(*rig.trueFalse, MakeBoolean("tf-empty", true, " "));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "Question tf-empty has a bad record"));
    rig.trueFalse->questionButtonTrue->Press();
    rig.Step(2);
    EXPECT_EQ(Last(), QuestionResult::Type::Correct);
}

// Runs the picture presenter against real files, laid out as web_assets, then the question's id,
// then the file name.
class Picture : public Choice {
protected:
    std::filesystem::path dir;
    // Borrowed pointer: the component belongs to an object in the rig's world.
    Quiz::QuizWebAssets* assets = nullptr;

    void SetUp() override {
        // The override replaces the base SetUp, so without this call no listener would fill the
        // results.
        Choice::SetUp();
        // The process id and the test name keep runs side by side from sharing files. The removal
        // below clears what an earlier run with the same name may have left.
        dir = std::filesystem::temp_directory_path() /
              ("nuv-picture-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        assets = &rig.world.CreateObject("WebAssets").AddComponent<Quiz::QuizWebAssets>();
        assets->path = dir.string() + "/web_assets/";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs frames until the worker has handed its picture over.
    void Settle() {
        // Both conditions are needed: a load may be finished while its handover still waits in the
        // main thread's queue. A failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(rig.FramesAfterPicture(
            [this] { return rig.image->PendingLoads() == 0 && rig.world.mainThread().Empty(); }));
        rig.Frame();
    }
};

TEST_F(Picture, ShowsACachedPictureAtItsAspect) {
    // Written before CreateList, so the picture counts as present and no download has to complete.
    WritePicture(dir / "web_assets/p1/shop.png", 64, 32);
    auto q = MakeImage("p1", 1, {"a", "b"}, "https://bucket.example/pics/shop.png");
    assets->CreateList({q});
    rig.image->InitQuestion(q);
    Settle();
    ASSERT_TRUE(rig.picture.shown);
    EXPECT_EQ(rig.picture.shown->Width(), 64);
    // The aspect is width over height: 64 / 32 = 2.
    EXPECT_FLOAT_EQ(rig.picture.aspect, 2.0f);
    // The path takes the question's id and the last part of the address; the "pics" folder is
    // dropped.
    EXPECT_EQ(rig.image->filePath, (dir / "web_assets/p1/shop.png").string());
}

TEST_F(Picture, ShowsThePictureWhenItsDownloadCompletes) {
    auto q = MakeImage("p2", 1, {"a", "b"}, "https://bucket.example/pics/late.png");
    assets->CreateList({q});
    rig.image->InitQuestion(q);
    Settle();
    EXPECT_FALSE(rig.picture.shown);
    EXPECT_EQ(rig.imageViews[0].label, "a");  // question and buttons are there at once
    const auto file = dir / "web_assets/p2/late.png";
    WritePicture(file, 30, 60);
    // Setting the path's value stands for the finished download and starts the load, so the file
    // has to be on disk first.
    assets->GetImagePath("https://bucket.example/pics/late.png")->Value(file.string());
    Settle();
    ASSERT_TRUE(rig.picture.shown);
    EXPECT_FLOAT_EQ(rig.picture.aspect, 0.5f);
}

TEST_F(Picture, TheLastPictureStaysUntilTheNextOneIsDecoded) {
    WritePicture(dir / "web_assets/p7/one.png", 40, 20);
    WritePicture(dir / "web_assets/p8/two.png", 10, 30);
    auto one = MakeImage("p7", 1, {"a"}, "http://h/one.png");
    auto two = MakeImage("p8", 1, {"a"}, "http://h/two.png");
    assets->CreateList({one, two});
    rig.image->InitQuestion(one);
    Settle();
    ASSERT_TRUE(rig.picture.shown);
    rig.image->HideImd();
    rig.image->InitQuestion(two);
    ASSERT_TRUE(rig.picture.shown) << "no empty frame between two pictures";
    // Width 40 is still the first picture; it is replaced only when the second one is decoded.
    EXPECT_EQ(rig.picture.shown->Width(), 40);
    Settle();
    ASSERT_TRUE(rig.picture.shown);
    EXPECT_EQ(rig.picture.shown->Width(), 10);
    // One show for each decoded picture; keeping the old one across the change does not count as
    // another.
    EXPECT_EQ(rig.picture.shows, 2);
    EXPECT_FLOAT_EQ(rig.picture.aspect, 10.0f / 30.0f);

    // A next picture that turns out missing does not leave this one on a question
    // it does not belong to.
    auto gone = MakeImage("p9", 1, {"a"}, "http://h/gone.png");
    // The file exists while the list is registered and is removed afterwards, so its absence comes
    // to light only at loading.
    WritePicture(dir / "web_assets/p9/gone.png", 8, 8);
    assets->CreateList({gone});
    std::filesystem::remove(dir / "web_assets/p9/gone.png");
    rig.image->HideImd();
    rig.image->InitQuestion(gone);
    Settle();
    EXPECT_FALSE(rig.picture.shown);
}

TEST_F(Picture, MissingOrBrokenPicturesLeaveTheFrameEmpty) {
    // Registered as present, then gone before the worker looks: no message.
    WritePicture(dir / "web_assets/p3/gone.png", 10, 10);
    auto gone = MakeImage("p3", 1, {"a"}, "http://h/gone.png");
    assets->CreateList({gone});
    std::filesystem::remove(dir / "web_assets/p3/gone.png");
    rig.image->InitQuestion(gone);
    Settle();
    EXPECT_FALSE(rig.picture.shown);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 0u);
    rig.image->HideImd();

    // A file that is not a picture is named once.
    const auto broken = dir / "web_assets/p4/broken.png";
    std::filesystem::create_directories(broken.parent_path());
    // The name ends in .png but the content is text, so the failure comes from decoding and not
    // from a missing file.
    std::ofstream(broken) << "<html>not found</html>";
    auto q = MakeImage("p4", 1, {"a"}, "http://h/broken.png");
    assets->CreateList({q});
    rig.image->InitQuestion(q);
    Settle();
    EXPECT_FALSE(rig.picture.shown);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(
        logs.Contains(engine::LogLevel::Warning, "Question p4 has a picture that cannot be shown"));
}

TEST_F(Picture, ALatePictureOfAnEarlierQuestionIsNotShown) {
    auto first = MakeImage("p5", 1, {"a"}, "http://h/first.png");
    auto second = MakeImage("p6", 1, {"a"}, "http://h/second.png");
    // Only the second question's file exists; the first is still waiting for its download when it
    // is hidden.
    WritePicture(dir / "web_assets/p6/second.png", 20, 10);
    assets->CreateList({first, second});
    rig.image->InitQuestion(first);
    rig.image->HideImd();
    rig.image->InitQuestion(second);
    Settle();
    ASSERT_TRUE(rig.picture.shown);
    EXPECT_EQ(rig.picture.shown->Width(), 20);
    // The first picture arrives now; the second question must keep its own.
    const auto file = dir / "web_assets/p5/first.png";
    WritePicture(file, 5, 5);
    assets->GetImagePath("http://h/first.png")->Value(file.string());
    Settle();
    // The late file is 5 wide, so a width of 20 proves that its arrival did not replace the
    // current picture.
    EXPECT_EQ(rig.picture.shown->Width(), 20);
}

}  // namespace
