// The play screen drawn headless: layout rectangles, pixel probes, and a PNG of each
// presenter with a demo question in screenshots/ for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "framework/Invoker.h"
#include "quiz/ChoiceScreens.h"
#include "quiz/PlayChannels.h"
#include "tests/support/WaitFor.h"
#include "webassets/QuizWebAssets.h"

namespace {

using namespace AwsApi::Questions;
using engine::Color;
using engine::Rect;
using State = Quiz::QuestionBaseUI::State;

// Runs the quiz session headless and checks what a player would see, through layout rectangles,
// label texts and pixels read back from the renderer. The Screen fixture builds a program and a
// play screen for each test and owns the channels the session talks through. A test starts a
// question list, runs frames by hand, captures and then probes. The probes read the last capture,
// so Capture has to follow the frames whose effect is checked. Derived fixtures change the texts
// or the text scale before the screen is built.
const Color PAGE = Color::FromHex(0xF4F6FA);
// These are literals of the test itself, so a changed colour in the look makes the probes fail
// instead of moving along with it.
const Color SURFACE = Color::FromHex(0xFFFFFF);
const Color TEXT = Color::FromHex(0x1E2430);
const Color PRIMARY = Color::FromHex(0x2F6FEB);
const Color POINTS = Color::FromHex(0xF5A524);
const Color CORRECT = Color::FromHex(0x1FA463);
const Color WRONG = Color::FromHex(0xE0453A);
const Color SKY = Color::FromHex(0x8EC5FF);

// Compares each channel by itself on the 0 to 1 scale, where 0.06 is about 15 of 255 steps. Alpha
// is not compared.
bool Near(Color a, Color b, float tolerance = 0.06f) {
    return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance &&
           std::fabs(a.b - b.b) < tolerance;
}

// Adding 0.5 before the cast rounds to the nearest step: 0.5 * 255 = 127.5 becomes 128, printed as
// 80. Channels within 0 to 1 give seven characters, well inside the buffer.
std::string Hex(Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(c.r * 255 + 0.5f),
                  static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
    return buf;
}

// The session's channels are the fixture's own members, as the game holds them.
class Screen : public Quiz::PlayChannels, public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    std::filesystem::path dir;
    std::unique_ptr<engine::automation::Program> program;
    Quiz::PlayScreen screen;
    // Filled by Capture and read by At and Count; it does not follow later frames until the next
    // Capture.
    engine::render::Image pixels;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("nuv-screen-test-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left; a directory that does
        // not exist is no error here.
        std::filesystem::remove_all(dir);
        engine::automation::ProgramOptions options;
        options.headless = true;
        program = std::make_unique<engine::automation::Program>(options);
        // A fatal failure here leaves SetUp, and gtest then skips the test body but still runs
        // TearDown, which copes with a program that did not start.
        ASSERT_TRUE(program->ok());
        screen = Quiz::BuildPlayScreen(program->world(), Assets(), Texts());
    }
    // Reached from SetUp and not from a constructor, so the override of a derived fixture is the
    // one that supplies the texts.
    virtual Quiz::PlayTexts Texts() const {
        Quiz::PlayTexts texts;
        texts.areaName = "Frente de loja";
        return texts;
    }
    void TearDown() override {
        // The program goes before its directory, so no picture file is removed while the program
        // still exists.
        program.reset();
        std::filesystem::remove_all(dir);
    }

    // Game frames without drawing: the screen is drawn when it is captured.
    void Frames(int n) { program->world().RunFrames(static_cast<std::uint64_t>(n)); }
    // Frames until `done`, but none while the picture worker decodes: the question's
    // clock runs only once the worker has handed its result over.
    ::testing::AssertionResult FramesAfterPicture(const std::function<bool()>& done) {
        return nuvtest::RunUntil(
            done,
            [this] {
                if (screen.imageObjective->PendingLoads() == 0) {
                    program->world().Frame();
                }
            },
            "the question's picture");
    }
    // Hands the list over and runs up to 120 frames, two seconds of play, until the first question
    // is Ingame, the state in which a tap counts as an answer. A list with nothing to show fails
    // here. The ASSERT leaves only this helper, so the calling test goes on after a failure.
    void Start(QuestionSequence questions) {
        questionListInit.SetLists(std::make_shared<QuestionSequence>(std::move(questions)),
                                  nullptr);
        ASSERT_TRUE(nuvtest::FramesUntil(
            [&] {
                // The presenter is null until a question is on show, so it is tested before its
                // state is read.
                return screen.core->currentQuestionBaseUI &&
                       screen.core->currentQuestionBaseUI->state == State::Ingame;
            },
            [&] { program->world().Frame(); }, 120, "the first question in play"));
    }
    // Writes the PNG for people and then reads the pixels for the probes. The size check matters
    // because layout rectangles are used directly as pixel positions, which holds only while the
    // picture is 720 by 1280, one pixel to a canvas unit. As in Start, a failed ASSERT returns to
    // the caller, which carries on.
    void Capture(const std::string& name) {
        ASSERT_TRUE(program->Screenshot("screenshots/" + name + ".png"));
        ASSERT_TRUE(program->renderer().ReadPixels(pixels));
        ASSERT_EQ(pixels.width, 720);
        ASSERT_EQ(pixels.height, 1280);
    }
    Color At(float x, float y) const {
        // The cast drops the fraction, so 343.5 reads pixel 343.
        return pixels.ColorAt(static_cast<int>(x), static_cast<int>(y));
    }
    void ExpectColor(float x, float y, Color expected, const char* what) const {
        const Color got = At(x, y);
        EXPECT_TRUE(Near(got, expected)) << what << " at " << x << "," << y << ": " << Hex(got)
                                         << " instead of " << Hex(expected);
    }
    // Pixels of the rectangle close to a colour.
    int Count(const Rect& r, Color c) const {
        int n = 0;
        // The far edges are left out: a rectangle from 32 to 688 covers columns 32 to 687, which
        // is 656 of them. There is no clipping, so the rectangle should lie inside the captured
        // picture.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                // The wider tolerance, about 25 of 255 steps, also counts pixels at the edge of a
                // glyph that are only slightly blended with the ground.
                n += Near(pixels.ColorAt(x, y), c, 0.1f) ? 1 : 0;
            }
        }
        return n;
    }
    static Rect RectOf(const engine::Component* c) {
        // The component's object must carry a UINode, because the lookup is used without a check.
        // The rectangle is in canvas units.
        return c->gameObject().GetComponent<engine::ui::UINode>()->canvasRect();
    }
    // Queues press and release at the same point and then runs one frame, so a tap moves the game
    // on by a single frame. The events go into the program, so the program's own Frame follows,
    // where Frames and Start step only the world.
    void Tap(const engine::Component* c) {
        const auto center = c->gameObject().GetComponent<engine::ui::UINode>()->screenCenter();
        engine::render::InputEvent down;
        down.kind = engine::render::InputEvent::Kind::PointerDown;
        down.position = center;
        auto up = down;
        up.kind = engine::render::InputEvent::Kind::PointerUp;
        program->Inject(down);
        program->Inject(up);
        program->Frame();
    }
    // Expects the first `shown` buttons to be active and the rest hidden, so 3 of 4 means indices
    // 0 to 2. A shown button is at least 88 high, keeps 32 from the left, right and bottom edges
    // and does not overlap the one before it.
    void ExpectButtons(const std::vector<Quiz::AnswerButtonLook*>& looks, std::size_t shown) {
        for (std::size_t i = 0; i < looks.size(); ++i) {
            const bool active = looks[i]->gameObject().activeInHierarchy();
            EXPECT_EQ(active, i < shown) << i;
            // A hidden button has no place on the screen to keep, so its rectangle is not judged.
            if (!active) {
                continue;
            }
            const Rect r = RectOf(looks[i]);
            EXPECT_GE(r.height, 88) << i;
            EXPECT_GE(r.x, 32);
            EXPECT_LE(r.xMax(), 720 - 32);
            EXPECT_LE(r.yMax(), 1280 - 32);
            if (i > 0) {
                EXPECT_FALSE(r.Overlaps(RectOf(looks[i - 1]))) << i;
            }
        }
    }
};

TEST_F(Screen, ObjectiveQuestion) {
    auto q = std::make_shared<ObjectiveQuestion>();
    q->Id = "demo-objective";
    // The blanks around the question and the second answer are there to be trimmed; the label
    // checks below expect the texts without them.
    q->Question = "  Um cliente pede um produto que acabou. O que você faz primeiro?  ";
    q->Answers = std::vector<std::string>{
        "Diz que não tem e segue", " Consulta o estoque no sistema ", "Pede para voltar outro dia"};
    // CorrectAnswer counts from 1 while the looks count from 0, so 2 means objectiveLooks[1].
    q->CorrectAnswer = 2;
    Start({q});
    Frames(2);
    Capture("quiz_objective");

    // Top bar, card and answers where the look puts them.
    const Rect card =
        RectOf(screen.objectiveText->gameObject().parent()->GetComponent<engine::ui::UINode>());
    // The card runs from 32 to 32 + 656 = 688, which leaves the same margin of 32 on both sides of
    // the 720 wide canvas.
    EXPECT_EQ(card, (Rect{32, 160, 656, 352}));
    ExpectButtons(screen.objectiveLooks, 3);
    EXPECT_GT(RectOf(screen.objectiveLooks[0]).y, card.yMax());
    const Rect ring = RectOf(screen.ring);
    // The ring ends at 592 + 96 = 688, in line with the card's right edge.
    EXPECT_EQ(ring, (Rect{592, 32, 96, 96}));
    EXPECT_EQ(screen.counter->label->text(), "Pergunta 1 de 1");
    EXPECT_EQ(screen.objectiveText->label->text(),
              "Um cliente pede um produto que acabou. O que você faz primeiro?");
    EXPECT_EQ(screen.objectiveLooks[1]->label->text(), "Consulta o estoque no sistema");

    ExpectColor(8, 1270, PAGE, "page");
    // The probe sits 12 in from the left edge at half height, so that it meets the card's ground
    // and not a letter.
    ExpectColor(card.x + 12, card.y + card.height / 2, SURFACE, "card");
    // A lower bound on dark pixels proves that text was drawn without depending on the exact
    // shapes of the letters.
    EXPECT_GT(Count(card, TEXT), 400) << "question text drawn";
    const Rect a0 = RectOf(screen.objectiveLooks[0]);
    ExpectColor(a0.x + 16, a0.y + a0.height / 2, SURFACE, "answer, normal");
    EXPECT_GT(Count(a0, TEXT), 150) << "answer text drawn";
    // The top of the ring, 4 pixels in, lies on its band, which is still blue this early in the
    // question.
    ExpectColor(ring.x + ring.width / 2, ring.y + 4, PRIMARY, "full timer ring");

    // A wrong tap: red at once, the right answer green 0.75 s later.
    Tap(screen.objectiveLooks[0]);
    EXPECT_EQ(screen.core->currentQuestionBaseUI->state, State::Response);
    Frames(1);
    Capture("quiz_objective_wrong");
    ExpectColor(a0.x + 16, a0.y + a0.height / 2, WRONG, "wrong answer");
    const Rect a1 = RectOf(screen.objectiveLooks[1]);
    // Checked two frames after the tap, well before the reveal, so a right answer shown too soon
    // would fail here.
    ExpectColor(a1.x + 16, a1.y + a1.height / 2, SURFACE, "right answer, not yet revealed");
    // At sixty frames a second 46 frames are 0.77 s, past the 0.75 s delay even without the two
    // frames already run since the tap.
    Frames(46);
    Capture("quiz_objective_reveal");
    ExpectColor(a1.x + 16, a1.y + a1.height / 2, CORRECT, "revealed right answer");
    // The symbol sits in the last 88 units of the button, where white can only stand out because
    // the ground has turned red.
    EXPECT_GT(Count(Rect{a0.xMax() - 88, a0.y, 88, a0.height}, SURFACE), 60) << "cross symbol";
}

TEST_F(Screen, TrueFalseQuestion) {
    auto q = std::make_shared<BooleanQuestion>();
    q->Id = "demo-true-false";
    q->Question = "O crachá deve ficar visível durante todo o expediente.";
    q->Answer = true;
    Start({q});
    // Most of the time gone: the ring runs amber.
    Frames(60 * 32);
    Capture("quiz_true_false");
    ExpectButtons({screen.trueLook, screen.falseLook}, 2);
    // Two large tiles side by side, each with its mark above its word.
    const Rect tRect = RectOf(screen.trueLook), fRect = RectOf(screen.falseLook);
    EXPECT_EQ(tRect.y, fRect.y);
    EXPECT_GE(tRect.height, 200);
    // Half a unit of difference is allowed for uneven division of the row.
    EXPECT_NEAR(tRect.width, fRect.width, 0.5f);
    EXPECT_LT(tRect.xMax(), fRect.x);
    EXPECT_EQ(screen.trueLook->glyph->text(), "\u2713");
    EXPECT_EQ(screen.falseLook->glyph->text(), "\u2717");
    EXPECT_GT(Count(RectOf(screen.trueLook->glyph), PRIMARY), 150) << "check mark drawn";
    EXPECT_EQ(screen.trueLook->label->text(), "Verdadeiro");
    EXPECT_EQ(screen.falseLook->label->text(), "Falso");
    EXPECT_EQ(screen.trueFalseText->label->text(),
              "O crachá deve ficar visível durante todo o expediente.");
    const Rect ring = RectOf(screen.ring);
    EXPECT_GT(Count(ring, POINTS), 200) << "amber ring in the last quarter";
    // No blue may be left, so the ring has to change colour as a whole and not merely grow
    // shorter.
    EXPECT_EQ(Count(ring, PRIMARY), 0);

    Tap(screen.trueLook);
    Frames(1);
    Capture("quiz_true_false_right");
    const Rect t = RectOf(screen.trueLook);
    ExpectColor(t.x + 16, t.y + t.height / 2, CORRECT, "right answer");
    // The glyph above the word was there before the tap. The symbol is a label of its own and
    // carries the verdict.
    EXPECT_EQ(screen.trueLook->symbol->text(), "\u2713")
        << "right said by a mark, not colour alone";
    EXPECT_GT(Count(RectOf(screen.trueLook->glyph), SURFACE), 150) << "the mark turns white";
    const Rect f = RectOf(screen.falseLook);
    ExpectColor(f.x + 16, f.y + f.height / 2, SURFACE, "other answer untouched");
}

TEST_F(Screen, ImageObjectiveQuestion) {
    // A demo picture on the device: sky over a green floor, 16:9.
    engine::render::Image picture(640, 360, engine::render::PackRgba(SKY));
    // The floor covers rows 240 to 359, the lower third, so a picture drawn upside down would fail
    // the two probes below.
    picture.FillRect(0, 240, 640, 120, CORRECT);
    const auto file = dir / "web_assets/demo-image/loja.png";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(engine::render::SavePng(picture, file.string()));
    auto& assets = program->world().CreateObject("WebAssets").AddComponent<Quiz::QuizWebAssets>();
    // The path ends in a slash, and the picture lies below it in a folder named after the
    // question's Id.
    assets.path = dir.string() + "/web_assets/";

    auto q = std::make_shared<ImageQuestion>();
    q->Id = "demo-image";
    q->Question = "Que área da loja aparece na foto?";
    q->ImageUri = "https://bucket.example/questions/demo-image/loja.png";
    q->Answers = std::vector<std::string>{"Caixa", "Estoque", "Salão de vendas", "Doca"};
    q->CorrectAnswer = 3;
    // The file and the path are in place before CreateList, and CreateList comes before Start, so
    // the picture can be found by the time its question is shown.
    assets.CreateList({q});
    Start({q});
    ASSERT_TRUE(FramesAfterPicture([&] { return screen.picture->showing(); }));
    EXPECT_FALSE(screen.picture->emptyLabel->gameObject().activeInHierarchy());
    Frames(1);
    Capture("quiz_image_objective");

    ExpectButtons(screen.imageLooks, 4);
    const Rect frame = RectOf(screen.picture);
    EXPECT_EQ(frame, (Rect{32, 160, 656, 352}));
    const Rect shown = RectOf(screen.picture->raw);
    // The frame is wider in proportion than the picture, 656 / 352 = 1.86 against 1.78, so
    // stretching the picture to fill it would miss the tolerance of 0.02.
    EXPECT_NEAR(shown.width / shown.height, 640.0f / 360.0f, 0.02f);
    EXPECT_GE(shown.x, frame.x);
    EXPECT_LE(shown.xMax(), frame.xMax());
    // The probes stand for rows 0.25 * 360 = 90 and 0.9 * 360 = 324 of the source, both well away
    // from the border at row 240.
    ExpectColor(shown.x + shown.width / 2, shown.y + shown.height * 0.25f, SKY, "picture sky");
    ExpectColor(shown.x + shown.width / 2, shown.y + shown.height * 0.9f, CORRECT, "picture floor");
    EXPECT_GT(RectOf(screen.imageLooks[0]).y, frame.yMax());
    EXPECT_EQ(screen.imageLooks[2]->label->text(), "Salão de vendas");

    Tap(screen.imageLooks[2]);
    Frames(1);
    Capture("quiz_image_objective_right");
    const Rect r = RectOf(screen.imageLooks[2]);
    ExpectColor(r.x + 16, r.y + r.height / 2, CORRECT, "right answer");
}

TEST_F(Screen, PictureThatIsNotAPictureLeavesAnEmptyFrame) {
    // Set up before the picture is loaded, so that the warnings counted at the end include the
    // ones from loading it.
    engine::LogCapture logs;
    const auto file = dir / "web_assets/demo-broken/loja.png";
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before anything reads it. The name says PNG but the content is an XML error body.
    std::ofstream(file) << "<Error><Code>AccessDenied</Code></Error>";
    auto& assets = program->world().CreateObject("WebAssets").AddComponent<Quiz::QuizWebAssets>();
    assets.path = dir.string() + "/web_assets/";
    auto q = std::make_shared<ImageQuestion>();
    q->Id = "demo-broken";
    q->Question = "Que área da loja aparece na foto?";
    q->ImageUri = "https://bucket.example/questions/demo-broken/loja.png";
    q->Answers = std::vector<std::string>{"Caixa", "Estoque"};
    q->CorrectAnswer = 1;
    assets.CreateList({q});
    Start({q});
    // showing() stays false for this picture, so the wait is for the load count to reach zero. No
    // game frame runs meanwhile; the two frames after it let the screen take in the outcome.
    ASSERT_TRUE(nuvtest::WaitUntil([&] { return screen.imageObjective->PendingLoads() == 0; },
                                   "the picture's worker"));
    Frames(2);
    Capture("quiz_image_objective_broken");
    EXPECT_FALSE(screen.picture->showing());
    const Rect frame = RectOf(screen.picture);
    ExpectColor(frame.x + 16, frame.y + frame.height / 2, Color::FromHex(0xE3E7EF), "empty frame");
    EXPECT_TRUE(screen.picture->emptyLabel->gameObject().activeInHierarchy());
    EXPECT_GT(Count(frame, Color::FromHex(0x667085)), 100)
        << "the frame says the picture is missing";
    // One broken picture is reported once, as a warning, and not again on each frame.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "Question demo-broken has a picture"));
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0u);
    // The answers are still offered, so the question can be played without its picture.
    ExpectButtons(screen.imageLooks, 2);
}

TEST_F(Screen, PlaysAWholeQuizByTapping) {
    std::vector<std::string> outcomes;
    // Stands in for the feedback screen: it notes the outcome and raises onResultHide a second
    // later. The session waits for that signal before it moves on, so without this listener the
    // quiz would stay at the first question.
    quizProgression.OnRise += Delegate<Quiz::QuestionResultPtr, Quiz::QuestionResultListPtr>(
        [&](const Quiz::QuestionResultPtr& r, const Quiz::QuestionResultListPtr&) {
            outcomes.push_back(Quiz::TypeName(r->Result));
            // The feedback screen goes after a second.
            Invoker::Delayed(Invokable([this] { onResultHide.Rise(); }), 1.0f, 1,
                             UpdateMode::Normal);
        });
    auto tf = std::make_shared<BooleanQuestion>();
    tf->Id = "tf";
    tf->Question = "O crachá é obrigatório.";
    tf->Answer = true;
    auto ob = std::make_shared<ObjectiveQuestion>();
    ob->Id = "ob";
    ob->Question = "Qual é a cor do uniforme?";
    ob->Answers = std::vector<std::string>{"Azul", "Verde"};
    ob->CorrectAnswer = 1;
    // Answer is left unset because nobody taps on this question; its time runs out and the outcome
    // does not depend on it.
    auto last = std::make_shared<BooleanQuestion>();
    last->Id = "last";
    last->Question = "Pode atender sem crachá?";
    Start({tf, ob, last});
    EXPECT_EQ(screen.counter->label->text(), "Pergunta 1 de 3");
    Tap(screen.trueLook);  // right
    // Waits for this very question object to be in play, for at most 600 frames or ten seconds,
    // which leaves room for the feedback, the second before onResultHide and the next entrance.
    auto waitFor = [&](const QuestionPtr& q) {
        ASSERT_TRUE(nuvtest::FramesUntil(
            [&] {
                return screen.core->currentQuestionBase == q &&
                       screen.core->currentQuestionBaseUI->state == State::Ingame;
            },
            [&] { program->world().Frame(); }, 600, "the next question in play"));
    };
    waitFor(ob);
    EXPECT_EQ(screen.counter->label->text(), "Pergunta 2 de 3");
    // The presenters take turns: the one that has finished is switched off before the next kind is
    // played.
    EXPECT_FALSE(screen.trueFalse->gameObject().activeSelf());
    EXPECT_TRUE(screen.objective->gameObject().activeSelf());
    Tap(screen.objectiveLooks[1]);  // wrong
    // This is the right answer, tapped too late. Were it accepted, the outcomes below would hold a
    // fourth entry or a Correct in place of Incorrect.
    Tap(screen.objectiveLooks[0]);  // locked after the answer
    waitFor(last);
    EXPECT_EQ(screen.counter->label->text(), "Pergunta 3 de 3");
    EXPECT_EQ(screen.trueLook->look(), "Normal");  // fresh buttons for the next statement
    Frames(60 * 41);                               // lets the time run out
    // The session returns to 0 when the quiz is over. The bound of 600 frames turns a quiz that
    // does not end into a failed check and not an endless loop.
    for (int i = 0; i < 600 && state.Value() != 0; ++i) {
        program->world().Frame();
    }
    EXPECT_EQ(state.Value(), 0);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"Correct", "Incorrect", "TimeOut"}));
    ASSERT_TRUE(gameResult.Value());
    EXPECT_EQ(gameResult.Value()->QuestionResults->size(), 3u);
    Capture("quiz_after_the_end");
    EXPECT_FALSE(screen.trueFalse->gameObject().activeSelf());
}

// A demo question of the content with its own picture: long answers still fit their buttons.
TEST_F(Screen, DemoPictureQuestionFromTheContent) {
    const std::filesystem::path source =
        std::filesystem::path(NUV_SOURCE_DIR) / "content/pictures/q_cliente_procura.png";
    // Without the content picture the test is reported as skipped, not failed.
    if (!std::filesystem::exists(source)) {
        GTEST_SKIP() << "no content picture at " << source;
    }
    // The folder is the question's Id and the file name is the last part of ImageUri: the address
    // has no q-img-001 in it, yet the picture is looked up there.
    const auto file = dir / "web_assets/q-img-001/q_cliente_procura.png";
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(source, file);
    auto& assets = program->world().CreateObject("WebAssets").AddComponent<Quiz::QuizWebAssets>();
    assets.path = dir.string() + "/web_assets/";
    auto q = std::make_shared<ImageQuestion>();
    q->Id = "q-img-001";
    q->Question = "O cliente da imagem não encontra o que procura. Qual é a melhor atitude?";
    q->ImageUri = "https://bucket.example/questions/q_cliente_procura.png";
    q->Answers =
        std::vector<std::string>{"Esperar que ele desista e vá embora",
                                 "Observar de longe, sem dizer nada, até ele pedir ajuda",
                                 "Aproximar-se e perguntar: \"Posso ajudar a encontrar algo?\"",
                                 "Chamar o segurança para acompanhar o cliente"};
    q->CorrectAnswer = 3;
    assets.CreateList({q});
    Start({q});
    ASSERT_TRUE(FramesAfterPicture([&] { return screen.picture->showing(); }));
    Capture("quiz_demo_picture_question");
    ExpectButtons(screen.imageLooks, 4);
    for (auto* look : screen.imageLooks) {
        // usedFontSize is the size left after shrinking to fit, so this bounds how small a long
        // answer may get.
        EXPECT_GE(look->label->usedFontSize(), 26.0f) << look->label->text();
        EXPECT_LE(look->label->textSize().y, RectOf(look).height) << look->label->text();
    }
    // The question stands above its answers in size, and inside its card.
    EXPECT_GE(screen.imageText->label->usedFontSize(), 30.0f);
    for (auto* look : screen.imageLooks) {
        // Answers shrink one by one, so the question is compared with each and must not end up
        // smaller than any of them.
        EXPECT_GE(screen.imageText->label->usedFontSize(), look->label->usedFontSize());
    }
    // The extra unit allows for rounding in the measured text height.
    EXPECT_LE(screen.imageText->label->textSize().y, RectOf(screen.imageText).height + 1);
}

// Every kind sets its question in the heading size, larger than the answers' body size.
TEST_F(Screen, QuestionTextsAreHeadingsOverBodyAnswers) {
    // No question has started yet: these are the settings the screen is built with. fontSize is
    // the size asked for and minFontSize the floor for shrinking.
    for (const Quiz::LabelText* text :
         {screen.trueFalseText, screen.objectiveText, screen.imageText}) {
        EXPECT_EQ(text->label->fontSize, 36);
        EXPECT_TRUE(text->label->bold);
        EXPECT_EQ(text->label->minFontSize, 26);
        EXPECT_TRUE(text->label->wrap);
    }
    for (const auto* look : screen.objectiveLooks) {
        EXPECT_EQ(look->label->fontSize, 30);
    }
    // A long question wraps, then shrinks, never below 26, before it overflows.
    auto q = std::make_shared<ObjectiveQuestion>();
    q->Id = "long";
    q->Question = std::string(
        "Durante uma promoção movimentada, um cliente idoso pede ajuda para encontrar um "
        "produto que está em outro corredor, enquanto outro cliente espera no caixa e o "
        "telefone da loja toca sem parar. Qual deve ser a sua primeira atitude nessa hora?");
    q->Answers = std::vector<std::string>{"A", "B"};
    q->CorrectAnswer = 1;
    Start({q});
    Frames(2);
    Capture("quiz_long_question");
    const auto* label = screen.objectiveText->label;
    // Strictly below 36, which proves that this text was long enough to make the label shrink;
    // otherwise the floor below would not be tested.
    EXPECT_LT(label->usedFontSize(), 36);
    EXPECT_GE(label->usedFontSize(), 26);
    EXPECT_LE(label->textSize().y, RectOf(screen.objectiveText).height + 1);
}

// The texts come from the composition, in the player's language.
class ScreenInEnglish : public Screen {
protected:
    Quiz::PlayTexts Texts() const override {
        Quiz::PlayTexts texts;
        texts.trueLabel = "True";
        texts.falseLabel = "False";
        texts.counterFormat = "Question {n} of {total}";
        texts.pictureMissing = "Picture unavailable";
        return texts;
    }
};

TEST_F(ScreenInEnglish, ShowsTheTextsItIsGiven) {
    auto first = std::make_shared<BooleanQuestion>();
    first->Id = "en-1";
    first->Question = "The badge stays visible all day.";
    first->Answer = true;
    auto second = std::make_shared<BooleanQuestion>();
    second->Id = "en-2";
    second->Question = "Wet floors need a sign.";
    second->Answer = true;
    Start({first, second});
    EXPECT_EQ(screen.trueLook->label->text(), "True");
    EXPECT_EQ(screen.falseLook->label->text(), "False");
    // The placeholders are filled in as {n} = 1 and {total} = 2, with the rest of the format kept
    // as given.
    EXPECT_EQ(screen.counter->label->text(), "Question 1 of 2");
    // No picture question is played here, so this text must already be set when the screen is
    // built.
    EXPECT_EQ(screen.picture->emptyLabel->text(), "Picture unavailable");
}

}  // namespace

namespace {

// The largest text size setting: texts grow where there is room and shrink back where
// there is not, so every one still fits its box.
class ScreenAtLargeText : public Screen {
protected:
    // The scale is static and shared by every label, so it is set before the screen is built and
    // its labels are laid out.
    void SetUp() override {
        engine::ui::Label::SetTextScale(engine::ui::Label::MAX_TEXT_SCALE);
        Screen::SetUp();
    }
    void TearDown() override {
        Screen::TearDown();
        // Put back last, since the setting outlives the fixture and would enlarge the texts of
        // later tests in the same process.
        engine::ui::Label::SetTextScale(1.0f);
    }
    void ExpectFits(const engine::ui::Label* label) {
        // A hidden or empty label takes up no room, so there is nothing to measure.
        if (!label->gameObject().activeInHierarchy() || label->text().empty()) {
            return;
        }
        const Rect box = RectOf(label);
        EXPECT_LE(label->textSize().y, box.height + 1) << label->text();
        // Only a label that does not wrap can run out sideways on one line; a wrapping one breaks
        // at the box's width, and its height is the test.
        if (!label->wrap) {
            EXPECT_LE(label->textSize().x, box.width + 1) << label->text();
        }
    }
};

TEST_F(ScreenAtLargeText, TextsGrowAndStillFit) {
    auto tf = std::make_shared<BooleanQuestion>();
    tf->Id = "tf";
    tf->Question = "O crachá deve ficar visível durante todo o expediente.";
    tf->Answer = true;
    Start({tf});
    Frames(2);
    Capture("quiz_true_false_large_text");
    // 36 is the heading size at scale 1, so a larger size shows that the scale reached the label
    // and was not shrunk away.
    EXPECT_GT(screen.trueFalseText->label->usedFontSize(), 36) << "room to grow";
    for (const engine::ui::Label* l :
         {screen.trueFalseText->label, screen.trueLook->label, screen.falseLook->label,
          screen.counter->label, screen.areaName, screen.ring->label}) {
        ExpectFits(l);
    }
}

TEST_F(ScreenAtLargeText, LongAnswersShrinkBackAndStillFit) {
    auto ob = std::make_shared<ObjectiveQuestion>();
    ob->Id = "ob";
    ob->Question = "O cliente da imagem não encontra o que procura. Qual é a melhor atitude?";
    ob->Answers =
        std::vector<std::string>{"Esperar que ele desista e vá embora",
                                 "Observar de longe, sem dizer nada, até ele pedir ajuda",
                                 "Aproximar-se e perguntar: \"Posso ajudar a encontrar algo?\"",
                                 "Chamar o segurança para acompanhar o cliente"};
    ob->CorrectAnswer = 3;
    Start({ob});
    Frames(2);
    Capture("quiz_objective_large_text");
    ExpectFits(screen.objectiveText->label);
    for (const auto* look : screen.objectiveLooks) {
        ExpectFits(look->label);
        // The floor stays at 26, the same as at normal scale: a larger setting must not leave long
        // answers smaller than before.
        EXPECT_GE(look->label->usedFontSize(), 26);
    }
}

}  // namespace
