// A whole quiz of the three choice kinds played on the stepped clock, with the
// picture registry, the feedback, the statistics and the themes listening.
#include <gtest/gtest.h>
#include <unistd.h>

#include "QuizRig.h"
#include "quiz/QuestionThemes.h"
#include "quiz/ResultUI.h"
#include "quiz/StatisticsWiring.h"
#include "tests/support/WaitFor.h"
#include "webassets/QuizWebAssets.h"

namespace {

using namespace quiztest;
using Type = QuestionResult::Type;
using State = Quiz::QuestionBaseUI::State;

// Theme A goes on tf1 and ob1, theme B on im1, tf2, im2 and sp1. With the answers given below, A
// ends at 1 right of 2 and B at 2 of 3, so best and worst cannot tie.
const char* THEME_A = "6f1c2d3e-0000-4000-8000-00000000000a";
const char* THEME_B = "6f1c2d3e-0000-4000-8000-00000000000b";

TEST(Playthrough, DemoQuizToTheEnd) {
    QuizRig rig;
    // The process id keeps two runs at the same time out of each other's directory. Clearing it
    // first drops files left by an earlier run that had the same id, which could make a missing
    // picture look present.
    const auto dir =
        std::filesystem::temp_directory_path() / ("nuv-playthrough-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);

    // Scene: picture registry, feedback screen, statistics, themes.
    auto& webObject = rig.world.CreateObject("WebAssets");
    auto& web = webObject.AddComponent<Quiz::QuizWebAssets>();
    web.path = dir.string() + "/web_assets/";

    auto& feedbackObject = rig.world.CreateObject("Feedback");
    // Switched off while it is put together, so the component becomes active with its channel and
    // listeners already in place. The statistics and theme objects below follow the same order.
    feedbackObject.SetActive(false);
    auto& feedback = feedbackObject.AddComponent<Quiz::ResultUI>();
    feedback.quizProgression = &rig.quizProgression;
    std::vector<std::string> looks;
    feedback.onCorrect.AddListener([&] { looks.push_back("correct"); });
    feedback.onIncorrect.AddListener([&] { looks.push_back("incorrect"); });
    feedback.onTimeout.AddListener([&] { looks.push_back("timeout"); });
    // The feedback goes after a second, then the session moves on.
    feedback.onShowResult.AddListener([&] {
        Invoker::Delayed(Invokable([&] { rig.onResultHide.Rise(); }), 1.0f, 1, UpdateMode::Normal);
    });
    feedbackObject.SetActive(true);

    // The progression's part: points per right answer.
    rig.quizProgression.OnRise += Delegate<Quiz::QuestionResultPtr, Quiz::QuestionResultListPtr>(
        [](const Quiz::QuestionResultPtr& r, const Quiz::QuestionResultListPtr&) {
            // The result is shared, so points written here are what the totals read later: five
            // answers at 5 give 25 possible points, and three right ones give 15.
            r->TotalPoints = 5;
            r->Points = r->Result == Type::Correct ? 5.0f : 0.0f;
        });

    auto& statsObject = rig.world.CreateObject("Statistics");
    statsObject.SetActive(false);
    GameData::StatisticsChannels stats;
    Quiz::AddStatistics(statsObject, stats, rig.gameResult, nullptr);
    statsObject.SetActive(true);

    auto& themesObject = rig.world.CreateObject("Themes");
    themesObject.SetActive(false);
    auto& themes = themesObject.AddComponent<QuestionThemes>();
    // These variables live on the test's stack and the component holds plain pointers to them;
    // best and worst are read back after the game has ended.
    IntPtrVar themesPointer, best, worst;
    themes.pointer = &themesPointer;
    themes.quizResult = &rig.gameResult;
    themes.themeBest = &best;
    themes.themeWorst = &worst;
    themesObject.SetActive(true);
    themes.LoadThemeRecords({{THEME_A, "Atendimento"}, {THEME_B, "Loja"}});

    // Demo questions: picture of im1 on the device, im2's still missing.
    auto tf1 = MakeBoolean("tf1", true, "O cliente sempre tem razão?");
    tf1->Theme = THEME_A;
    auto ob1 = MakeObjective("ob1", 2, {"Vermelho", "Verde", "Azul"});
    ob1->Theme = THEME_A;
    auto im1 = MakeImage("im1", 1, {"Caixa", "Estoque"}, "https://bucket.example/q/im1/caixa.png");
    im1->Theme = THEME_B;
    auto tf2 = MakeBoolean("tf2", false);
    tf2->Theme = THEME_B;
    // MakeBoolean already sets this category; repeating it shows that tf2 counts under memory
    // together with tf1.
    tf2->Category = GameData::StatisticsChannels::MEMORY;
    auto im2 = MakeImage("im2", 2, {"a", "b"}, "https://bucket.example/q/im2/falta.png");
    im2->Theme = THEME_B;
    auto sp1 = MakeObjective("sp1", 3, {"x", "y", "z"});
    sp1->Theme = THEME_B;
    // The path is the question's id followed by the last segment of its address, so im1 finds
    // caixa.png. Nothing is written for im2, which is what makes it unready below.
    WritePicture(dir / "web_assets/im1/caixa.png", 64, 36);
    web.CreateList({tf1, ob1, im1, tf2, im2, sp1});
    EXPECT_TRUE(web.QuestionAssetsReady(*im1));
    EXPECT_FALSE(web.QuestionAssetsReady(*im2));

    // Held here as well as by the session, so the end of the test can see that the spare was taken
    // out of the list.
    auto extras = std::make_shared<QuestionSequence>(QuestionSequence{sp1});
    rig.Start({tf1, ob1, im1, tf2, im2}, extras);

    // Reads the pointer afresh on each call, because the session changes the presenter from
    // question to question and it can be null in between.
    auto current = [&] { return rig.core->currentQuestionBaseUI; };
    // Waits out the intro, since presses before Ingame are ignored. ASSERT_TRUE needs a function
    // returning void, and a failure leaves just this lambda. The limit of 600 is far above the
    // half-second intro, which takes about 30 frames.
    auto waitForPlay = [&] {
        ASSERT_TRUE(
            nuvtest::FramesUntil([&] { return current() && current()->state == State::Ingame; },
                                 [&] { rig.Frame(); }, 600, "the question in play"));
    };
    // Compares pointers, not ids, so the session has to hand on the very object that was put in
    // the list. The wait covers the answer wait, the feedback's second and the outro.
    auto waitForNext = [&](const QuestionPtr& next) {
        ASSERT_TRUE(nuvtest::FramesUntil([&] { return rig.core->currentQuestionBase == next; },
                                         [&] { rig.Frame(); }, 6000, "the next question"));
    };

    waitForPlay();
    EXPECT_EQ(rig.trueFalseText.text, "O cliente sempre tem razão?");
    // Ten of the 40 seconds pass before the press, which leaves the 30 checked in results[0].
    rig.Step(10);
    rig.trueFalse->questionButtonTrue->Press();  // right
    waitForNext(ob1);
    waitForPlay();
    rig.Step(20);
    // The correct answer is 2 counted from one, so button 1 is right and button 0 is wrong.
    rig.objective->buttons[0]->Press();  // wrong
    // Still inside the 1.5 s wait after a wrong answer, so the buttons show the revealed answer
    // before the next question replaces it.
    rig.Step(0.8);
    EXPECT_EQ(rig.objectiveViews[1].Look(), "Right");  // revealed
    waitForNext(im1);
    waitForPlay();
    // Loading happens on a worker thread, so this waits without moving the game clock until the
    // picture has been handed over.
    ASSERT_TRUE(rig.FramesAfterPicture([&] { return rig.picture.shown != nullptr; }));
    EXPECT_EQ(rig.imageViews[0].label, "Caixa");
    rig.image->buttons[0]->Press();  // right
    waitForNext(tf2);
    waitForPlay();
    // One second more than the 40 s limit, so the time-out comes without a press.
    rig.Step(41);      // lets the time run out
    waitForNext(sp1);  // im2 has no picture: the spare takes its place
    waitForPlay();
    rig.objective->buttons[2]->Press();  // right
    // Bounded, so a session that does not finish fails the assertion below instead of hanging the
    // test.
    for (int i = 0; i < 600 && rig.state.Value() != 0; ++i) {
        rig.Frame();
    }
    ASSERT_EQ(rig.state.Value(), 0);

    // Presenter events are logged as "kind.event" and session announcements hold no dot, so the
    // dot separates the two.
    std::vector<std::string> announcements;
    for (const auto& l : rig.log) {
        if (l.find('.') == std::string::npos) {
            announcements.push_back(l);
        }
    }
    // The number after each answer is the size of the history before it, hence 0 to 4. Nothing
    // appears for im2, because it was replaced before being asked.
    EXPECT_EQ(announcements,
              (std::vector<std::string>{
                  "gameStart", "questionResult Correct:tf1", "quizProgression Correct:tf1 after 0",
                  "questionResult Incorrect:ob1", "quizProgression Incorrect:ob1 after 1",
                  "questionResult Correct:im1", "quizProgression Correct:im1 after 2",
                  "questionResult TimeOut:tf2", "quizProgression TimeOut:tf2 after 3",
                  "questionResult Correct:sp1", "quizProgression Correct:sp1 after 4",
                  "gameResult 5", "gameEnd"}));
    EXPECT_EQ(looks,
              (std::vector<std::string>{"correct", "incorrect", "correct", "timeout", "correct"}));

    const auto& results = *rig.gameResult.Value()->QuestionResults;
    ASSERT_EQ(results.size(), 5u);
    // The tolerance of 0.1 s is six frames, enough for the few frames between play starting and
    // the wait loop noticing it.
    EXPECT_NEAR(results[0]->TimeLeft, 30.0f, 0.1f);
    EXPECT_NEAR(results[1]->TimeLeft, 20.0f, 0.1f);
    EXPECT_EQ(results[3]->TimeLeft, 0.0f);
    EXPECT_EQ(results[3]->RelativeTime, 0.0f);
    for (const auto& r : results) {
        EXPECT_EQ(r->TotalTime, 40.0f);
        EXPECT_NEAR(r->RelativeTime, r->TimeLeft / 40.0f, 1e-5f);
    }
    // Added up in list order as a float, so that rounding agrees with the totals it is compared
    // with.
    float sumLeft = 0;
    for (const auto& r : results) {
        sumLeft += r->TimeLeft;
    }
    // Five questions of 40 s make 200.00, 3 of 5 right make 0.60 and three times 5 points make
    // 15.00. The comma before the closing brace belongs to the expected text.
    EXPECT_EQ(rig.gameResult.Value()->ToString(),
              "{\"answered\":5,\"correct\":3,\"percentage\":0.60,\"totalTime\":200.00,"
              "\"timeLeft\":" +
                  Quiz::FormatFixed(sumLeft, 2) + ",\"points\":15.00,}");

    EXPECT_EQ(stats.answered.Value(), 5);
    EXPECT_EQ(stats.correct.Value(), 3);
    EXPECT_FLOAT_EQ(stats.correctRelative.Value(), 0.6f);
    EXPECT_EQ(stats.memory.answered.Value(), 2);  // memory: tf1 right, tf2 timed out
    EXPECT_EQ(stats.memory.correct.Value(), 1);
    EXPECT_EQ(stats.observation.answered.Value(), 2);  // observation: ob1 wrong, sp1 right
    EXPECT_EQ(stats.observation.correct.Value(), 1);
    EXPECT_EQ(stats.discernment.answered.Value(), 1);  // discernment: im1 right
    EXPECT_FLOAT_EQ(stats.discernment.relative.Value(), 1.0f);
    EXPECT_FLOAT_EQ(stats.totalTime.Value(), 200.0f);
    // The expected figure is the sum of the time left, the same one that the result's text prints
    // as timeLeft.
    EXPECT_FLOAT_EQ(stats.answeredTime.Value(), sumLeft);
    EXPECT_FLOAT_EQ(stats.totalPoints.Value(), 25.0f);
    EXPECT_FLOAT_EQ(stats.gotPoints.Value(), 15.0f);
    EXPECT_FLOAT_EQ(stats.relativePoints.Value(), 0.6f);

    auto bestTheme = best.Get<QuestionThemes::Theme>();
    auto worstTheme = worst.Get<QuestionThemes::Theme>();
    EXPECT_EQ(bestTheme->guidString, THEME_B);  // 2 of 3
    // The three are im1, tf2 and sp1; im2 carries the theme too but was not answered, so it does
    // not count.
    EXPECT_EQ(bestTheme->total, 3);
    EXPECT_EQ(worstTheme->guidString, THEME_A);  // 1 of 2
    EXPECT_EQ(worstTheme->correct, 1);
    // The session takes questions out of the lists it was given, including im2, which it passed
    // over.
    EXPECT_TRUE(rig.mainList->empty());
    EXPECT_TRUE(extras->empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
