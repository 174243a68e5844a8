// The status page and the three result pages: their rules, and headless
// screenshots (screenshots/*.png) with pixel probes of the look.
#include <gtest/gtest.h>

#include "UiRig.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "gamedata/StoreEvent.h"
#include "ui/ScreenKit.h"
#include "ui/Splash.h"
#include "ui/UIAvatar.h"
#include "ui/UIResultCorrect.h"
#include "ui/UIResultIncorrect.h"
#include "ui/UIResultTimeout.h"
#include "ui/UIStatus.h"

namespace {

using namespace AwsApi::Questions;
using GameData::PortraitType;
namespace Kit = UI::Kit;

// Fixture with the status page over one level and one area of three stages, the first complete.
// The page reads the fixture's variables, so a test changes those and shows the page again.
class StatusTest : public ScreensRig {
protected:
    void SetUp() override {
        ScreensRig::SetUp();
        screen = UI::BuildStatusScreen(*screens, strings, coreState);
        status = screen.status;
        status->currentArea = &area;
        status->currentLevel = &level;
        status->currentLevelIndex = &levelIndex;
        status->storeEvent = &storeEvent;
        status->nickname = &nickname;
        // One letter per mode, in the order they come: n for normal, e for event and c for
        // cleaning. The string shows the order as well as the count.
        status->onNormal.AddListener([this] { events += "n"; });
        status->onEvent.AddListener([this] { events += "e"; });
        status->onClean.AddListener([this] { events += "c"; });
        auto l = std::make_shared<GameData::Level>();
        l->levelName = "Nível 1 - Primeiros Passos";
        level = l;
        auto a = std::make_shared<GameData::Area>();
        a->name = "Recepção e Acolhimento";
        a->primaryColor = engine::Color::FromHex(0x1E88E5);
        a->secondaryColor = engine::Color::FromHex(0x90CAF9);
        for (int i = 0; i < 3; ++i) {
            a->stages.push_back(std::make_shared<GameData::Stage>());
        }
        a->stages[0]->SetComplete(true);
        area = a;
        nickname = "Aninha";
    }
    // Leaves the page, gives it a second to hide and shows it again, so it takes up values changed
    // since. Each call also adds one mode letter to events.
    void Replay() {
        coreState = 0;
        Seconds(1);
        coreState = UI::ToInt(UI::CoreState::Status);
        Frames(40);
    }

    UI::StatusScreen screen;
    UI::UIStatus* status = nullptr;
    AreaVar area;
    LevelVar level;
    IntVar levelIndex;
    IntPtrVar storeEvent;
    StringVar nickname;
    // Starts at -1, which the page treats as not known yet. It is wired only in the test of the
    // delivery line.
    IntVar unsent{-1};
    std::string events;
};

TEST_F(StatusTest, ShowsThePlayerAndTheAreaProgress) {
    Show(*status);
    EXPECT_EQ(events, "n");
    Capture("status");
    EXPECT_EQ(status->nicknameLabel->text(), "Aninha");
    EXPECT_EQ(status->initialLabel->text(), "A");
    EXPECT_EQ(status->levelLabel->text(), "Nível 1 - Primeiros Passos");
    EXPECT_EQ(status->areaLabel->text(), "Recepção e Acolhimento");
    EXPECT_EQ(status->progressLabel->text(), "1 de 3 etapas");
    // One complete stage of three; the label above counts the same stages.
    EXPECT_FLOAT_EQ(status->progressFill->fillAmount, 1.0f / 3.0f);
    auto& bar = Find("Status/Progress/Bar");
    const auto barRect = bar.GetComponent<engine::ui::UINode>()->canvasRect();
    EXPECT_TRUE(Near(At(bar, 20, 16), area.Value()->primaryColor)) << Hex(At(bar, 20, 16));
    // Probes near both ends of the bar: at a third full the left end has the area's colour and the
    // right end must not.
    EXPECT_FALSE(Near(At(bar, barRect.width - 20, 16), area.Value()->primaryColor));
    auto& play = Find("Status/Play");
    EXPECT_TRUE(Near(At(play, 30, 48), Kit::PRIMARY));
    EXPECT_GE(play.GetComponent<engine::ui::UINode>()->canvasRect().height, 96);
    EXPECT_TRUE(Near(At(Find("Status/Avatar"), 128, 30), area.Value()->primaryColor));
}

// Covers the three ways a name can fit: shrunk to the minimum and cut, shrunk only, and at full
// size. The label's text keeps the whole name; only what it shows is shortened.
TEST_F(StatusTest, LongNamesShrinkThenEndInAnEllipsisInsideTheirBoxes) {
    const std::string longNick = "Maria Aparecida dos Santos Oliveira Ferreira";
    nickname = longNick;
    level.Value()->levelName = "Nível 1 - Primeiros Passos na Loja, no Estoque e no Caixa Central";
    area.Value()->name =
        "Recepção, Acolhimento e Atendimento ao Cliente no Balcão, no Caixa, no Estoque, na "
        "Entrega e no Pós-venda";
    Show(*status);
    Capture("status_long_names");
    for (engine::ui::Label* label :
         {status->nicknameLabel, status->levelLabel, status->areaLabel}) {
        const auto box = label->gameObject().GetComponent<engine::ui::UINode>()->size();
        SCOPED_TRACE(label->gameObject().name());
        // Half a unit of slack, so that rounding in the text measure does not fail the test.
        EXPECT_LE(label->textSize().x, box.x + 0.5f);
        EXPECT_LE(label->textSize().y, box.y + 0.5f);
        // The cut comes only after the size has reached its minimum.
        EXPECT_FLOAT_EQ(label->usedFontSize(), label->minFontSize);
        const std::string& shown = label->shownText();
        // The ellipsis takes three bytes in UTF-8, so four bytes mean at least one more besides
        // it, and the last three can be compared as they are.
        ASSERT_GE(shown.size(), 4u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with what is shown before the ellipsis.
        EXPECT_EQ(label->text().rfind(shown.substr(0, shown.size() - 3), 0), 0u)
            << "the start of the name, cut: " << shown;
    }
    EXPECT_EQ(status->nicknameLabel->text(), longNick) << "the full name stays the label's text";

    // A name that only needs a smaller size is shown whole.
    nickname = "Maria Aparecida dos Santos";
    Replay();
    Capture("status_long_nickname");
    EXPECT_EQ(status->nicknameLabel->shownText(), "Maria Aparecida dos Santos");
    // Smaller than the normal size and yet complete: shrinking was enough.
    EXPECT_LT(status->nicknameLabel->usedFontSize(), status->nicknameLabel->fontSize);
    EXPECT_LE(status->nicknameLabel->textSize().x, Kit::WIDTH + 0.5f);
    // A short one keeps the full size.
    nickname = "Aninha";
    Replay();
    Capture("status_short_nickname");
    EXPECT_EQ(status->nicknameLabel->shownText(), "Aninha");
    // The earlier shrinking leaves no trace; a short name returns to the full size on the same
    // label.
    EXPECT_FLOAT_EQ(status->nicknameLabel->usedFontSize(), status->nicknameLabel->fontSize);
}

// The line is hidden while the count is unknown, says "waiting" for any count above zero tried
// here and "sent" for zero. It changes at once while the page shows.
TEST_F(StatusTest, TheDeliveryLineSaysWhetherTheProgressIsStillOnTheDeviceOrSent) {
    status->unsentRecords = &unsent;
    Show(*status);
    auto& line = *status->deliveryLabel;
    EXPECT_FALSE(line.gameObject().activeSelf());  // not known yet: nothing claimed
    struct Case {
        int unsent;
        std::string text;
        engine::Color color;
    } cases[] = {
        {3, std::string("\u2191") + " Guardado no aparelho, aguardando envio", Kit::SECONDARY},
        {0, std::string(Kit::CHECK) + " Progresso enviado", Kit::CORRECT},
        {1, std::string("\u2191") + " Guardado no aparelho, aguardando envio", Kit::SECONDARY},
    };
    // The order matters: after 3 and 0 the count rises to 1, so the line must also go back from
    // sent to waiting.
    for (const auto& c : cases) {
        unsent = c.unsent;  // follows while the page shows
        EXPECT_TRUE(line.gameObject().activeSelf()) << c.unsent;
        EXPECT_EQ(line.text(), c.text);
        EXPECT_EQ(line.color, c.color) << c.unsent;
    }
    Capture("status_unsent");
    // Hidden, the page does not follow; shown again, it says the newest.
    coreState = 0;
    Seconds(1);
    // Changed while the page is hidden, after it last said "waiting"; the text below can only be
    // right if showing the page reads the count anew.
    unsent = 0;
    coreState = UI::ToInt(UI::CoreState::Status);
    Frames(40);
    EXPECT_EQ(line.text(), std::string(Kit::CHECK) + " Progresso enviado");
}

// Checks what the page takes from the area and the level each time it shows: the portrait's form
// and the mode.
TEST_F(StatusTest, PortraitAndModeFollowTheAreaAndLevel) {
    area.Value()->portrait = PortraitType::SmallCircle;
    Show(*status);
    EXPECT_FALSE(status->portraitFull->activeSelf());
    EXPECT_TRUE(status->portraitSmallCircle->activeSelf());
    // Set while the small circle is showing, so "left as it is" can be told apart from a fall back
    // to the full portrait.
    area.Value()->portrait = static_cast<PortraitType>(7);  // unknown: left as it is
    Replay();
    EXPECT_TRUE(status->portraitSmallCircle->activeSelf());
    area.Value()->portrait = PortraitType::Full;
    Replay();
    EXPECT_TRUE(status->portraitFull->activeSelf());
    EXPECT_FALSE(status->portraitSmallCircle->activeSelf());

    // Level index 3 without a store event gives the cleaning mode; an event that is not completed
    // takes its place.
    levelIndex = 3;  // no campaign: cleaning
    Replay();
    auto ev = std::make_shared<GameData::StoreEvent>();
    storeEvent.Set(ev);  // a running campaign
    Replay();
    // The same object is changed in place and not set again, so the page has to look at the flag
    // when it shows.
    ev->completed = true;
    Replay();
    // The first show and two replays for the portraits give "nnn", then come cleaning, the running
    // campaign and, once that is completed, cleaning again.
    EXPECT_EQ(events, "nnncec");
    EXPECT_EQ(screen.mode->text(), strings.Get("status.clean"));
}

// Fixture with the three result pages on one shared result variable and one state machine
// variable. A test sets the result, then the state, and the page of that state shows it.
class ResultsTest : public ScreensRig {
protected:
    void SetUp() override {
        ScreensRig::SetUp();
        correct = UI::BuildResultCorrectScreen(*screens, strings, coreState);
        correct.points->questionResult = &result;
        incorrect = UI::BuildResultIncorrectScreen(*screens, strings, coreState);
        incorrect.screen->questionResult = &result;
        timeout = UI::BuildResultTimeoutScreen(*screens, strings, coreState);
        timeout.screen->questionResult = &result;
        for (UI::UIBase* s :
             {static_cast<UI::UIBase*>(correct.screen), static_cast<UI::UIBase*>(incorrect.screen),
              static_cast<UI::UIBase*>(timeout.screen)}) {
            s->Init();
        }
    }
    // Packs a question and its outcome into a new result. A fresh object each time means that
    // setting it is a real change of the variable.
    static Quiz::QuestionResultPtr Result(QuestionPtr q, Quiz::QuestionResult::Type type,
                                          float points = 0) {
        auto r = std::make_shared<Quiz::QuestionResult>();
        r->Question = std::move(q);
        r->Result = type;
        r->Points = points;
        return r;
    }
    // Switches pages and waits a second, so the old page is gone and the new one has settled
    // before pixels are read.
    void Go(UI::CoreState s) {
        coreState = UI::ToInt(s);
        Seconds(1);
    }

    QuestionResultVar result;
    UI::ResultCorrectScreen correct;
    UI::ResultIncorrectScreen incorrect;
    UI::ResultTimeoutScreen timeout;
};

TEST_F(ResultsTest, RightWrongAndTimeOutLookTheirPart) {
    auto tf = std::make_shared<BooleanQuestion>();
    tf->Question = "Pode deixar caixas no corredor de saída de emergência.";
    tf->Answer = false;
    tf->Explanation =
        "A saída de emergência precisa ficar sempre livre: numa evacuação, cada segundo conta.";

    // Set before the state changes, so the page opens with its points already there.
    result = Result(tf, Quiz::QuestionResult::Type::Correct, 10);
    Go(UI::CoreState::ResultCorrect);
    Capture("result_correct");
    EXPECT_EQ(Find("ResultCorrect/Card/Points").GetComponent<engine::ui::Label>()->text(),
              "+10 pontos");
    EXPECT_TRUE(Near(At(Find("ResultCorrect/Band"), 40, 40), Kit::CORRECT));
    EXPECT_TRUE(Near(At(Find("ResultCorrect/Continue"), 30, 48), Kit::PRIMARY));

    result = Result(tf, Quiz::QuestionResult::Type::Incorrect);
    Go(UI::CoreState::ResultIncorrect);
    Capture("result_incorrect_true_false");
    EXPECT_EQ(incorrect.screen->explanation->text(), *tf->Explanation);
    // The right answer of a true/false question is put in words: false becomes "Falso", behind a
    // check mark.
    EXPECT_EQ(incorrect.screen->rightAnswer->text(), "\u2713 Falso");
    EXPECT_TRUE(Near(At(Find("ResultIncorrect/Band"), 40, 40), Kit::WRONG));
    EXPECT_FALSE(correct.parts.page->activeSelf());

    // While showing it follows each new result; another kind has no explanation.
    auto ob = std::make_shared<ObjectiveQuestion>();
    ob->Answers = std::vector<std::string>{"Diz que não tem", "Consulta o estoque no sistema"};
    // The right answer is counted from 1, so 2 means the second entry of the list.
    ob->CorrectAnswer = 2;
    result = Result(ob, Quiz::QuestionResult::Type::Incorrect);
    Frames(2);
    // The earlier explanation must be cleared and not left standing beside the new answer.
    EXPECT_EQ(incorrect.screen->explanation->text(), "");
    EXPECT_EQ(incorrect.screen->rightAnswer->text(), "\u2713 Consulta o estoque no sistema");
    Capture("result_incorrect_choice");

    result = Result(tf, Quiz::QuestionResult::Type::TimeOut);
    Go(UI::CoreState::ResultTimeout);
    Capture("result_timeout");
    EXPECT_TRUE(Near(At(Find("ResultTimeout/Band"), 40, 40), Kit::TIMEOUT));
    // Out of time, the player still learns the answer, as after a wrong one.
    EXPECT_EQ(Find("ResultTimeout/Card/Caption").GetComponent<engine::ui::Label>()->text(),
              strings.Get("result.timeout.answer"));
    EXPECT_EQ(timeout.screen->rightAnswer->text(), "\u2713 Falso");
    EXPECT_EQ(timeout.screen->explanation->text(), *tf->Explanation);
    result = Result(ob, Quiz::QuestionResult::Type::TimeOut);
    Frames(2);
    EXPECT_EQ(timeout.screen->rightAnswer->text(), "\u2713 Consulta o estoque no sistema");
    EXPECT_EQ(timeout.screen->explanation->text(), strings.Get("result.timeout.body"))
        << "a kind word where there is no explanation";
    Capture("result_timeout_choice");
    // Hidden pages no longer follow the result.
    result = Result(ob, Quiz::QuestionResult::Type::Incorrect);
    // The page was still open when the true/false time-out was set, so it took "Falso" from that
    // one. The two results set since then, both with the other question, came while it was hidden
    // and left it alone.
    EXPECT_EQ(incorrect.screen->rightAnswer->text(), "\u2713 Falso");
}

// Needs no screens: a bare world with stepped time, one label and a direct call to ShowResult.
TEST(ResultRules, ExplanationOnlyForATrueFalseQuestionThatHasOne) {
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
    auto& o = world.CreateObject("P");
    auto& label = o.CreateChild("L").AddComponent<engine::ui::Label>();
    auto& incorrect = o.AddComponent<UI::UIResultIncorrect>();
    incorrect.explanation = &label;
    auto tf = std::make_shared<BooleanQuestion>();
    tf->Explanation = "";
    auto r = std::make_shared<Quiz::QuestionResult>();
    r->Question = tf;
    // A text from before, so that an empty label afterwards proves it was cleared and not just
    // never written.
    label.SetText("old");
    incorrect.ShowResult(r);
    EXPECT_EQ(label.text(), "") << "an empty explanation";
    label.SetText("old");
    // No result at all must clear the label as well.
    incorrect.ShowResult(nullptr);
    EXPECT_EQ(label.text(), "");
    tf->Explanation = "Porque sim.";
    incorrect.ShowResult(r);
    EXPECT_EQ(label.text(), "Porque sim.");
}

}  // namespace

namespace {

// Fixture with the nickname page bound to a nickname variable and a counter of accepted submits.
class AvatarTest : public ScreensRig {
protected:
    void SetUp() override {
        ScreensRig::SetUp();
        screen = UI::BuildAvatarScreen(*screens, strings, coreState);
        screen.avatar->nickname = &nickname;
        screen.avatar->onSubmit.AddListener([this] { ++submits; });
    }
    UI::AvatarScreen screen;
    StringVar nickname;
    int submits = 0;
};

// A nickname needs three characters after trimming: "Jo " has two and " Ana " three. "Zé" takes
// three bytes but is two characters, so it fails, which shows that bytes are not what counts.
TEST_F(AvatarTest, NicknameRulesAndTheSubmit) {
    EXPECT_FALSE(UI::UIAvatar::NicknameIsValid("Jo "));
    EXPECT_TRUE(UI::UIAvatar::NicknameIsValid(" Ana "));
    EXPECT_FALSE(UI::UIAvatar::NicknameIsValid("Zé"));
    EXPECT_TRUE(UI::UIAvatar::NicknameIsValid("Zé!"));

    nickname = "Bia";
    Show(*screen.avatar);
    auto* avatar = screen.avatar;
    EXPECT_TRUE(avatar->ready) << "a stored nickname is ready";
    EXPECT_EQ(avatar->field->text(), "Bia");

    // Two characters once trimmed, so the page is no longer ready and the stored nickname stays
    // "Bia".
    avatar->field->SetText("Jo ");
    EXPECT_FALSE(avatar->ready);
    EXPECT_EQ(nickname.Value(), "Bia") << "an invalid edit keeps the stored one";
    // Called directly to show that the submit itself refuses: no event is raised and the field
    // loses its Ready flag.
    avatar->OnClickSubmit();
    EXPECT_EQ(submits, 0);
    EXPECT_FALSE(avatar->nickField->GetBool("Ready"));
    Frames(20);
    Capture("avatar_invalid");

    avatar->field->SetText(" Ana ");
    // What is stored is the trimmed name, without the spaces typed around it.
    EXPECT_EQ(nickname.Value(), "Ana");
    Tap("Avatar/Submit");
    EXPECT_EQ(submits, 1);
    Frames(20);
    Capture("avatar");
}

// The caption is the limit of 24 less the characters in the field: "Bia" leaves 21. It follows
// each edit and has its own wording for one left and for none.
TEST_F(AvatarTest, TheCaptionCountsTheCharactersLeftInsteadOfCuttingSilently) {
    nickname = "Bia";
    Show(*screen.avatar);
    auto* avatar = screen.avatar;
    auto* caption = Find("Avatar/NicknameCharsLeft").GetComponent<engine::ui::Label>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Restam 21 caracteres") << "from the stored nickname";
    struct Case {
        std::string typed;
        std::string caption;
    };
    // "Zé da Silva" has 11 characters in 12 bytes and must leave 13, not 12. At 24 and beyond the
    // caption is the same, because the field has already cut the text.
    const Case cases[] = {
        {"Zé da Silva", "Restam 13 caracteres"},  // characters, not bytes; spaces count
        {std::string(23, 'a'), "Resta 1 caractere"},
        {std::string(24, 'b'), "Limite de caracteres atingido"},
        {std::string(30, 'c'), "Limite de caracteres atingido"},  // the field keeps 24
        {"", "Restam 24 caracteres"},
    };
    for (const Case& k : cases) {
        avatar->field->SetText(k.typed);
        EXPECT_EQ(caption->text(), k.caption) << k.typed;
    }
    // The last case typed nothing, so the field is empty here, whatever the longer texts before it
    // left.
    EXPECT_EQ(engine::ui::Utf8Length(avatar->field->text()), 0);
    avatar->field->SetText(std::string(30, 'c'));
    EXPECT_EQ(avatar->field->text(), std::string(UI::UIAvatar::NICKNAME_LIMIT, 'c'));
    Frames(20);
    Capture("avatar_chars_left");
    // The English texts are checked through the static function, which needs only the strings and
    // a nickname: 24 less 3 is 21, then the singular and the text for none.
    const auto en = UI::Strings::Load("en");
    EXPECT_EQ(UI::UIAvatar::CharsLeftText(en, "Ana"), "21 characters left");
    EXPECT_EQ(UI::UIAvatar::CharsLeftText(en, std::string(23, 'x')), "1 character left");
    EXPECT_EQ(UI::UIAvatar::CharsLeftText(en, std::string(24, 'x')), "No characters left");
}

}  // namespace

namespace {

class SplashLook : public ScreensRig {};

// Runs two small scenes through a whole start: Boot shows the splash and loads Main, the bar
// fills, the page fades, and Boot is unloaded.
TEST_F(SplashLook, CoversTheLoadThenFadesAndGoes) {
    FloatVar progress;
    // Filled in by the Boot scene's builder, which holds it by reference, so its pointers are null
    // until that scene has been built.
    SplashScreen splash;
    auto& world = program->world();
    world.RegisterScene("Boot", [&](engine::Scene& s) {
        splash = BuildSplash(s, strings, progress, "Main", "Boot");
    });
    world.RegisterScene("Main", [](engine::Scene& s) { s.CreateObject("MainRoot"); });
    world.LoadSceneAsync("Boot");
    Frames(2);
    ASSERT_NE(splash.splash, nullptr);
    // While the load is under way the bar shows this value as it is.
    progress = 0.4f;
    Capture("splash");
    EXPECT_FLOAT_EQ(splash.bar->fillAmount, 0.4f);
    EXPECT_TRUE(Near(At(*splash.root->Find("Page"), 10, 10), UI::Kit::PRIMARY));
    Seconds(2.5);
    ASSERT_NE(world.GetScene("Main"), nullptr);
    // The test did not set the progress again; with Main loaded the bar is full on its own.
    EXPECT_FLOAT_EQ(splash.bar->fillAmount, 1.0f);
    Seconds(1);
    auto* page = splash.root->Find("Page")->GetComponent<engine::ui::UINode>();
    // The page is faded by its alpha first; Boot itself goes later, within the 5 s that follow.
    EXPECT_LT(page->groupAlpha, 0.01f) << "faded out on Hide";
    Seconds(5);
    EXPECT_EQ(world.GetScene("Boot"), nullptr);
}

}  // namespace
