// Dialog sequences, the scene that steps through them, the dialog screen, and
// the dialog content of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "UiRig.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "gamedata/ContentLoader.h"
#include "ui/DialogScene.h"
#include "ui/UIDialog.h"

namespace {

// Builds a sequence whose shots can be told apart in a trace: shot i says the id followed by i and
// puts the camera at x = 100 * i, so Make("dlg_a", 3) gives "dlg_a 0" to "dlg_a 2" at 0, 100 and
// 200.
std::shared_ptr<Dialog::Sequence> Make(const std::string& id, int shots) {
    auto s = std::make_shared<Dialog::Sequence>();
    s->ID = id;
    for (int i = 0; i < shots; ++i) {
        auto shot = std::make_shared<Dialog::Shot>();
        shot->dialog = id + " " + std::to_string(i);
        shot->cameraPosition = {static_cast<float>(100 * i), 0, 0};
        s->shots.push_back(shot);
    }
    return s;
}

// Wires a dialog scene to channels and variables owned by the fixture. Tests drive it by raising
// onInitDialog and onNext, and every shot, camera move and end lands in trace in the order it
// happened.
class DialogTest : public ScreensRig {
protected:
    void SetUp() override {
        ScreensRig::SetUp();
        auto& o = program->world().CreateObject("DialogScene");
        // Kept inactive until every field is set, so activation finds the channels it has to
        // listen to.
        o.SetActive(false);
        scene = &o.AddComponent<Dialog::Scene>();
        scene->onInitDialog = &onInitDialog;
        scene->onNext = &onNext;
        scene->onEndDialog = &onEndDialog;
        scene->currentStage = &stage;
        scene->currentSequence = &sequenceVar;
        scene->currentShot = &shot;
        scene->cameraTarget = &camera;
        scene->onEnd.AddListener([this] { trace.push_back("end"); });
        // dlg_a appears twice on purpose: the lookup must take the three-shot one that comes
        // first.
        scene->sequences = {Make("dlg_a", 3), Make("dlg_b", 1), Make("dlg_a", 1)};
        o.SetActive(true);
        onEndDialog.Event += DelegateVoid([this] { trace.push_back("onEndDialog"); });
        shot.ValueSet += Delegate<std::shared_ptr<Dialog::Shot>>(
            [this](const auto& s) { trace.push_back("shot " + (s ? s->dialog : "-")); });
        camera.ValueSet += Delegate<engine::Vector3>(
            [this](const auto& v) { trace.push_back("camera " + std::to_string(int(v.x))); });
        // Set after the scene is active, which works because the scene looks up the stage's
        // sequence when onInitDialog is raised.
        auto st = std::make_shared<GameData::Stage>();
        st->sequenceID = "dlg_a";
        stage = st;
    }

    Callback onInitDialog, onNext, onEndDialog;
    StageVar stage;
    SequenceVar sequenceVar;
    ShotVar shot;
    Vector3Var camera;
    Dialog::Scene* scene = nullptr;
    std::vector<std::string> trace;
};

// onInitDialog shows shot 0, two nexts show shots 1 and 2, and only the third next, with no shot
// left, ends the dialog. Within a step the order is fixed: the shot's onStart, then the shot
// variable, then the camera target. At the end the onEndDialog channel comes before the scene's
// own onEnd.
TEST_F(DialogTest, ThreeShotsNeedThreeNextsToEnd) {
    scene->sequences[0]->shots[1]->onStart.AddListener([this] { trace.push_back("start 1"); });
    onInitDialog.Rise();
    EXPECT_EQ(sequenceVar.Value(), scene->sequences[0]) << "the first match wins";
    onNext.Rise();
    onNext.Rise();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "onEndDialog"), 0);
    onNext.Rise();
    EXPECT_EQ(trace, (std::vector<std::string>{"shot dlg_a 0", "camera 0", "start 1",
                                               "shot dlg_a 1", "camera 100", "shot dlg_a 2",
                                               "camera 200", "onEndDialog", "end"}));
    // A new start begins from the first shot again.
    trace.clear();
    // The earlier run stopped past the last shot, so this fails if the position is not reset.
    onInitDialog.Rise();
    EXPECT_EQ(trace.front(), "shot dlg_a 0");
}

// Quick taps on the last "Continuar" start the quiz once: the scene ends a dialog
// once, and the screen's continue does nothing once the screen is going out.
TEST_F(DialogTest, EndsOnceWhateverTheTapsAfterItsLastShot) {
    onInitDialog.Rise();
    // Two nexts advance, the third ends the dialog and the last two must be ignored.
    for (int i = 0; i < 5; ++i) {
        onNext.Rise();
    }
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "onEndDialog"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "end"), 1);

    // The screen gets the same channels as the scene, so its button drives the scene and the
    // scene's end comes back to the screen.
    UI::DialogAssets assets{&onInitDialog, &onNext, &onEndDialog, &shot, &camera};
    auto screen = UI::BuildDialogScreen(*screens, strings, coreState, assets, nullptr);
    int ended = 0, nexts = 0;
    // As the game does: the end of the dialog starts the quiz and leaves the state.
    screen.dialog->onDialogSystemEnd.AddListener([&] {
        ++ended;
        coreState = UI::ToInt(UI::CoreState::None);
    });
    onNext.Event += DelegateVoid([&] { ++nexts; });
    Show(*screen.dialog);
    // The third tap ends the dialog and its listener changes coreState, which starts the outro.
    // The last two taps must raise no onNext, so nexts stops at 3 of 5.
    for (int i = 0; i < 5; ++i) {
        Tap("Dialog/Continue");
    }
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(nexts, 3) << "the taps during the outro go nowhere";
    EXPECT_EQ(screen.dialog->state, UI::UIBase::State::Outro);

    // The next stage's dialog listens again.
    Seconds(1);
    Show(*screen.dialog);
    for (int i = 0; i < 3; ++i) {
        Tap("Dialog/Continue");
    }
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(nexts, 6);
}

// A stage whose sequence is not found must still end its dialog, or the game would wait for ever.
// The end is put off to a later frame so that whoever raised onInitDialog is not called back from
// inside that call.
TEST_F(DialogTest, StageWithoutADialogEndsOnTheNextFrame) {
    for (const std::string id : {"", "dlg_none"}) {
        SCOPED_TRACE(id);
        trace.clear();
        // Changes the stage in place without setting the variable again, so the scene has to read
        // the ID at each start.
        stage.Value()->sequenceID = id;
        onInitDialog.Rise();
        EXPECT_TRUE(trace.empty()) << "never on the same frame";
        Frames(2);  // raised between frames: the pass of the next frame counts it
        EXPECT_EQ(trace, (std::vector<std::string>{"onEndDialog", "end"}));
        // Further frames must not repeat the delayed end.
        Frames(3);
        EXPECT_EQ(trace.size(), 2u);
    }
    onNext.Rise();  // nothing running: nothing happens
    EXPECT_EQ(trace.size(), 2u);
}

// Runs the real dialog content through the scene and the screen together, then sets shots by hand
// to check the replacement of the nickname.
TEST_F(DialogTest, ScreenPersonalisesTheLineAndFollowsTheArea) {
    auto content = Dialog::LoadDialogContent();
    ASSERT_TRUE(content.ok()) << content.error;
    StringVar nickname;
    AreaVar area;
    auto a = std::make_shared<GameData::Area>();
    area = a;
    UI::DialogAssets assets{&onInitDialog, &onNext, &onEndDialog, &shot, &camera};
    auto screen =
        UI::BuildDialogScreen(*screens, strings, coreState, assets, content.backdropPicture);
    screen.dialog->nickname = &nickname;
    screen.dialog->currentArea = &area;
    int ended = 0;
    screen.dialog->onDialogSystemEnd.AddListener([&] { ++ended; });
    // Replaces the fixture's sequences with the game's own, so the texts and camera positions
    // checked below come from the content files.
    scene->sequences = content.sequences;
    stage.Value()->sequenceID = "dlg_recepcao_intro";
    nickname = "Bia";

    Show(*screen.dialog);  // coming up starts the stage's dialog
    EXPECT_EQ(screen.dialog->text->text(),
              "Olá, Bia! Que bom ter você na equipe. Eu sou a Lia e vou te acompanhar nos "
              "primeiros dias.");
    EXPECT_FALSE(screen.dialog->backStoreRender->activeSelf());
    Capture("dialog");
    EXPECT_NEAR(screen.camera->offset().x, 360 - 600, 0.5) << "the guide in the middle";
    Tap("Dialog/Continue");
    // The picture has to travel from -240 to 0. After six frames it must still be short of -20,
    // which a jump would not be, and after a further 1.5 s it must have arrived.
    Frames(6);
    EXPECT_LT(screen.camera->offset().x, -20) << "easing, not jumping";
    Seconds(1.5);
    Capture("dialog_next");
    EXPECT_NEAR(screen.camera->offset().x, 0, 0.5) << "at the entrance, the picture's edge";
    Tap("Dialog/Continue");
    // The third tap in all ends this sequence, which has three shots. The listener here only
    // counts, so the screen stays up for the checks below.
    Tap("Dialog/Continue");
    EXPECT_EQ(ended, 1);

    // "@player" every time it appears, and nothing when there is no nickname.
    auto twice = std::make_shared<Dialog::Shot>();
    twice->dialog = "@player, sim, @player!";
    shot = twice;
    EXPECT_EQ(screen.dialog->text->text(), "Bia, sim, Bia!");
    nickname = "";
    // Setting the same shot again must still refresh the line: the text is built when the shot is
    // set, with the nickname held at that moment.
    shot = twice;
    EXPECT_EQ(screen.dialog->text->text(), ", sim, !");
    shot = nullptr;
    EXPECT_EQ(screen.dialog->text->text(), "");

    a->portrait = GameData::PortraitType::SmallCircle;
    // Leaves the dialog and enters it again, so the screen takes in the changed portrait as it
    // comes up.
    coreState = 0;
    Seconds(1);
    coreState = UI::ToInt(UI::CoreState::Dialog);
    Frames(2);
    EXPECT_TRUE(screen.dialog->backStoreRender->activeSelf());
}

// Ties two sets of content together: the sequence ID of each area's first stage must exist among
// the dialogs, or that area would open with no dialog.
TEST(DialogContent, EveryFirstStageOfTheDemoAreasHasItsDialog) {
    auto content = Dialog::LoadDialogContent();
    ASSERT_TRUE(content.ok()) << content.error;
    std::set<std::string> ids;
    for (const auto& s : content.sequences) {
        ids.insert(s->ID);
        for (const auto& shot : s->shots) {
            EXPECT_TRUE(shot->dialogBox) << s->ID;
            // size() counts bytes, so an accented letter in UTF-8 counts as two towards the 200.
            EXPECT_LT(shot->dialog.size(), 200u) << s->ID << ": fits its box";
        }
    }
    auto game =
        GameData::ContentLoader::LoadFolder(std::string(NUV_SOURCE_DIR) + "/content/gamedata");
    ASSERT_TRUE(game.ok()) << game.error;
    int areas = 0;
    for (const auto& level : game.content->levels) {
        for (const auto& area : level->areas) {
            // Must stop here on an empty list, since front() on one is undefined.
            ASSERT_FALSE(area->stages.empty());
            const std::string& id = area->stages.front()->sequenceID;
            EXPECT_TRUE(ids.count(id)) << area->name << ": " << id;
            ++areas;
        }
    }
    // Guards against an empty pass: with no areas loaded, the loop above would check nothing and
    // succeed.
    EXPECT_GE(areas, 9);
}

TEST(DialogContent, RefusesWhatItCannotUse) {
    // Leaves the object open after "sequences": each case that uses it adds the value and the
    // closing brace, so it is that value alone that is wrong.
    const std::string head = R"({"backdrop": "b.png", "boxes": {"g": "g.png"}, "sequences": )";
    struct Case {
        std::string json, error;
    } cases[] = {
        {"[]", "not a JSON object"},
        {head + "{}}", "\"sequences\" must be a list"},
        {head + R"([{"shots": [{"box": "g", "camera": [0, 0], "dialog": "x"}]}]})", "\"ID\""},
        {head + R"([{"ID": "a", "shots": []}]})", "at least one shot"},
        {head + R"([{"ID": "a", "shots": [{"box": "h", "camera": [0, 0], "dialog": "x"}]}]})",
         "\"box\""},
        {head + R"([{"ID": "a", "shots": [{"box": "g", "camera": [0], "dialog": "x"}]}]})",
         "\"camera\""},
        {head + R"([{"ID": "a", "shots": [{"box": "g", "camera": [0, 0], "dialog": "x"}]},
                    {"ID": "a", "shots": [{"box": "g", "camera": [0, 0], "dialog": "y"}]}]})",
         "twice"},
        // Outside bytes past the bounded reader's limits never reach the parser.
        {head + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper"},
        {std::string(17u << 20, ' ') + "{}", "over the limit"},
    };
    // The error only has to contain the expected words. No sequence may be handed back with an
    // error, even when an earlier one was valid, as in the case with the repeated ID.
    for (const auto& c : cases) {
        const auto out = Dialog::ParseDialogContent(c.json, false);
        EXPECT_NE(out.error.find(c.error), std::string::npos)
            << c.json.substr(0, 80) << " -> " << out.error;
        EXPECT_TRUE(out.sequences.empty());
    }
    // The backdrop is used as a file name, so a path that climbs out with ".." must be refused.
    const auto bad = Dialog::ParseDialogContent(
        R"({"backdrop": "../etc/passwd", "boxes": {}, "sequences": []})", true);
    EXPECT_NE(bad.error.find("not a plain relative name"), std::string::npos) << bad.error;
}

}  // namespace
