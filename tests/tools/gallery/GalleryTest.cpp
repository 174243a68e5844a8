// The widget gallery rendered headless and driven by an automation script: layout
// rectangles, pixel probes, taps, typing, dragging, screenshots, and script failures.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GalleryScene.h"
#include "engine/anim/Animator.h"
#include "engine/automation/Program.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/World2D.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollList.h"
#include "tests/support/Headless.h"
#include "widgets/ExpandingMesh.h"
#include "widgets/TimeBasedLoadingAnimation.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::automation::Program;
using engine::automation::ScriptResult;
using engine::automation::ScriptRunner;
using presentation_test::ColorDistance;
using presentation_test::HeadlessOptions;

// Builds the widget gallery in a headless program, drives it with short text scripts and checks
// the widgets' state, their layout rectangles and the pixels of saved screenshots. The fixture
// owns the program, the gallery's references and the script runner, so scripts run within one test
// continue from the state the last one left. The final test does without the fixture and checks
// command-line parsing and the exit codes of whole runs. Screenshots and script files go to a
// temporary folder named after the process id, which keeps test processes running side by side
// apart.
std::filesystem::path OutDir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("nuv_gallery_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Members are built in the order they stand: the log capture comes first so that it also hears
// what BuildGallery reports, and the program must exist before the gallery and the runner that use
// it.
struct GalleryFixture : ::testing::Test {
    engine::LogCapture log;
    Program program{HeadlessOptions()};
    gallery::GalleryRefs refs = gallery::BuildGallery(program.world());
    ScriptRunner runner{program};

    // An unknown path is recorded as a failure but does not stop the test; the caller goes on with
    // an empty rectangle. A path that is found must lead to an object with a UINode, because the
    // component is used without a check.
    Rect RectOf(const std::string& path) {
        auto* o = ScriptRunner::Find(program, path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<engine::ui::UINode>()->canvasRect() : Rect{};
    }
    ScriptResult Run(const std::string& script) { return runner.Run(script); }
};

TEST_F(GalleryFixture, ShowsEveryElementInTidyLayout) {
    const auto r = Run("frames 10\nshot " + (OutDir() / "gallery.png").string() + "\n");
    ASSERT_TRUE(r.ok) << r.message;
    engine::render::Image shot;
    // The picture is read back from disk, so the pixel checks below cover the written PNG as well
    // as the rendering.
    ASSERT_TRUE(engine::render::LoadImageFile((OutDir() / "gallery.png").string(), shot));
    ASSERT_EQ(shot.width, 720);
    ASSERT_EQ(shot.height, 1280);

    // Cards sit inside the 32-point margins, in order, without overlapping.
    const char* cards[] = {"Gallery/Pages/Elements/Buttons", "Gallery/Pages/Elements/Choices",
                           "Gallery/Pages/Elements/Pictures", "Gallery/Pages/Elements/Lists"};
    // The bottom of the tab bar starts the chain, so the first card must also keep the 16-point
    // gap. Each round then moves the limit down to the card just checked.
    float lastBottom = RectOf("Gallery/Tabs").yMax();
    for (const char* c : cards) {
        const Rect rc = RectOf(c);
        EXPECT_EQ(rc.x, 32) << c;
        // 32 + 656 = 688, which leaves the same 32 points free on the right of the 720-wide
        // picture.
        EXPECT_EQ(rc.width, 656) << c;
        EXPECT_GE(rc.y, lastBottom + 16) << c;
        EXPECT_LE(rc.yMax(), 1280 - 32) << c;
        lastBottom = rc.yMax();
    }
    // Touch targets are at least 88 high.
    for (const char* b :
         {"Gallery/Pages/Elements/Buttons/Play", "Gallery/Pages/Elements/Buttons/Disabled",
          "Gallery/Pages/Elements/Choices/Cpf", "Gallery/Tabs/Elements", "Gallery/Tabs/Widgets"}) {
        EXPECT_GE(RectOf(b).height, 88) << b;
    }

    // Canvas coordinates are used directly as pixel positions, which works because the canvas is
    // as large as the 720 by 1280 picture. The casts drop the fraction, so a point picks the pixel
    // it lies in.
    auto probe = [&](float x, float y) {
        return shot.ColorAt(static_cast<int>(x), static_cast<int>(y));
    };
    // The point (8, 8) lies inside the outer margin, so nothing but the page background should be
    // there and the colour must match exactly.
    EXPECT_EQ(ColorDistance(probe(8, 8), Color::FromHex(0xF4F6FA)), 0);  // page
    const Rect play = RectOf("Gallery/Pages/Elements/Buttons/Play");
    EXPECT_LE(ColorDistance(probe(play.x + 12, play.center().y), Color::FromHex(0x2F6FEB)), 2);
    const Rect off = RectOf("Gallery/Pages/Elements/Buttons/Disabled");
    EXPECT_LE(ColorDistance(probe(off.x + 5, off.center().y), Color::FromHex(0xB8C4DA)), 2);
    const Rect card = RectOf("Gallery/Pages/Elements/Buttons");
    // Six pixels above the bottom edge the card must still be white, while the last row must show
    // the border colour; the pair shows that the border is there and stays thin.
    EXPECT_LE(ColorDistance(probe(card.x + 40, card.yMax() - 6), Color::FromHex(0xFFFFFF)), 2);
    EXPECT_LE(ColorDistance(probe(card.x + 40, card.yMax() - 1), Color::FromHex(0xE3E7EF)),
              3);  // border
    // The missing picture shows its stand-in (grey with a red cross), not a hole.
    const Rect missing = RectOf("Gallery/Pages/Elements/Lists/MissingPicture");
    // The centre is where the strokes of the cross should meet, so the probe expects red and not
    // the grey around it.
    EXPECT_LE(
        ColorDistance(probe(missing.center().x, missing.center().y), Color::FromHex(0xE0453A)), 8);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing-avatar.png"));
    EXPECT_TRUE(refs.missing->sprite && refs.missing->sprite->placeholder());
    // The store picture keeps its 16:9 shape inside its frame: the sky shows at the top.
    const Rect photo = RectOf("Gallery/Pages/Elements/Pictures/Frame/Photo");
    EXPECT_LE(ColorDistance(probe(photo.x + 10, photo.center().y - 40), Color::FromHex(0xDCE8FD)),
              3);
    // The camera's render target is on screen, with its layer-2 red left out.
    const Rect view = RectOf("Gallery/Pages/Elements/Lists/CameraView");
    for (float fx : {0.2f, 0.5f, 0.8f}) {
        // Three points across the view, at 20, 50 and 80 percent of its width, must all be clearly
        // away from the red. A single point could miss a shape that covers only part of the view.
        EXPECT_GT(
            ColorDistance(probe(view.x + view.width * fx, view.y + 10), Color::FromHex(0xE0453A)),
            40);
    }
    // An empty view would pass the checks above too; this one asks for the pale blue that the
    // camera should have drawn.
    EXPECT_LE(ColorDistance(probe(view.x + 4, view.y + 4), Color::FromHex(0xDCE8FD)), 16);
    // Rich text: bold runs are darker and wider; the green word is green.
    bool green = false;
    const Rect rich = RectOf("Gallery/Pages/Elements/Buttons/Rich");
    // Where the green word lands depends on the text layout, so the whole label is searched. One
    // pixel close to the full green is enough, since the edges of letters blend with the
    // background.
    for (int y = static_cast<int>(rich.y); y < static_cast<int>(rich.yMax()); ++y) {
        for (int x = static_cast<int>(rich.x); x < static_cast<int>(rich.xMax()); ++x) {
            green = green || ColorDistance(shot.ColorAt(x, y), Color::FromHex(0x1FA463)) < 10;
        }
    }
    EXPECT_TRUE(green);
}

TEST_F(GalleryFixture, ScriptTapsTypesDragsAndChecks) {
    const std::string shot = (OutDir() / "after.png").string();
    // The star is checked before the wait because it is hidden again once it has landed. Typing
    // 123.456.789-01 enters 14 characters, but the field keeps the 11 digits, and Backspace then
    // leaves 10. The tap on the disabled button must leave the counter at 2.
    const auto r = Run(R"(# the gallery, as a tester would drive it
expect-visible Gallery/Pages/Elements/Buttons/Play
expect-text Gallery/Pages/Elements/Counter Toques: 0
tap Gallery/Pages/Elements/Buttons/Play
tap Gallery/Pages/Elements/Buttons/Play   # twice
expect-visible Gallery/Pages/Elements/Star
wait 0.5
expect-text Gallery/Pages/Elements/Counter Toques: 2
tap Gallery/Pages/Elements/Buttons/Disabled
expect-text Gallery/Pages/Elements/Counter Toques: 2
tap Gallery/Pages/Elements/Choices/Cpf
type 123.456.789-01
expect-text Gallery/Pages/Elements/Choices/Cpf 12345678901
key Backspace
expect-text Gallery/Pages/Elements/Choices/Cpf 1234567890
tap Gallery/Pages/Elements/Choices/Password
type segredo
tap Gallery/Pages/Elements/Choices/Difficulty/Hard
tap Gallery/Pages/Elements/Choices/Sound
drag Gallery/Pages/Elements/Lists/List/Content/Row2 Gallery/Pages/Elements/Lists/CameraView
wait 0.5
frames 3
shot )" + shot + "\n");
    ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
    // The count covers commands only: the opening comment line adds nothing, and neither does the
    // note after the second tap.
    EXPECT_EQ(r.commandsRun, 22);
    EXPECT_FALSE(refs.star->gameObject().activeSelf());  // landed and hidden
    EXPECT_EQ(refs.password->text(), "segredo");
    // The field keeps the typed word, while its label shows one bullet for each of the seven
    // letters.
    EXPECT_EQ(refs.password->textLabel->text(), "\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
    EXPECT_EQ(refs.difficulty->ActiveToggle()->gameObject().name(), "Hard");
    EXPECT_FALSE(refs.sound->isOn());
    // The check asks only that the drag moved the list away from 1.0; how far it went is left
    // open.
    EXPECT_LT(refs.list->verticalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(refs.progress->fillAmount, 0.5f);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(GalleryFixture, TabsSwitchPagesAndTheWidgetsPageRunsOnItsVariables) {
    // Find also returns nodes that are inactive, as the widgets page is here. Both pointers are
    // kept and read again after the tabs have switched.
    auto* elements = ScriptRunner::Find(program, "Gallery/Pages/Elements");
    auto* widgets = ScriptRunner::Find(program, "Gallery/Pages/Widgets");
    ASSERT_TRUE(elements && widgets);
    EXPECT_TRUE(elements->activeSelf());
    EXPECT_FALSE(widgets->activeSelf());
    const std::string shot = (OutDir() / "widgets.png").string();
    // The waits give the widgets time to reach their final texts before expect-text compares them.
    // Tapping Again must then move the points from 1250 to 1600 and the percentage from 72 to 86,
    // which shows that the page follows new values and not just its first ones.
    const auto r = Run(R"(tap Gallery/Tabs/Widgets
expect-visible Gallery/Pages/Widgets/Again
wait 1.5
expect-text Gallery/Pages/Widgets/Progress/Points 1250
expect-text Gallery/Pages/Widgets/Progress/Accuracy/Percent 72
expect-text Gallery/Pages/Widgets/Progress/Level Nível 2 · Atendimento
expect-text Gallery/Pages/Widgets/Radar/Average 6.5
shot )" + shot + R"(
tap Gallery/Pages/Widgets/Again
wait 1.5
expect-text Gallery/Pages/Widgets/Progress/Points 1600
expect-text Gallery/Pages/Widgets/Progress/Accuracy/Percent 86
)");
    ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
    EXPECT_FALSE(elements->activeSelf());
    // The radar grew to the second set of values: corner 1 at 0.75 of the way past a sixth.
    auto* chart = ScriptRunner::Find(program, "Gallery/Pages/Widgets/Radar/Chart")
                      ->GetComponent<UI::ExpandingMesh>();
    // A value of 0.75 lands at 0.75 * 5/6 + 1/6, about 0.7917: the scale starts at one sixth, and
    // a full value reaches 1. The tolerance takes up the rounding in the written constants.
    EXPECT_NEAR(chart->range[1], 0.75f * 0.833333f + 0.16666f, 1e-4);
    EXPECT_FLOAT_EQ(chart->range[0], 0);
    // The timed loading bar is under way on the time its predecessor kept.
    auto* loading = ScriptRunner::Find(program, "Gallery/Pages/Widgets/Motion/Loading/Fill");
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->GetComponent<UI::TimeBasedLoadingAnimation>(), nullptr);
    EXPECT_TRUE(loading->GetComponent<UI::TimeBasedLoadingAnimation>()->enabled());
    auto* bar = loading->GetComponent<engine::ui::Image>();
    // The fill depends on how much time has passed, so the check takes a range: clearly started
    // after the two waits of 1.5 s, but not yet full.
    EXPECT_GT(bar->fillAmount, 0.2f);
    EXPECT_LT(bar->fillAmount, 1.0f);
    // Every widget found its wires.
    EXPECT_FALSE(log.ContainsAnywhere("wired"));

    // The chosen tab is the filled one, in the screenshot too.
    engine::render::Image img;
    // This shot was taken before the tap on Again, with the Widgets tab already chosen.
    ASSERT_TRUE(engine::render::LoadImageFile(shot, img));
    const Rect on = RectOf("Gallery/Tabs/Widgets"), off = RectOf("Gallery/Tabs/Elements");
    auto at = [&](const Rect& rc) {
        // Near the left end, clear of the centred label.
        return img.ColorAt(static_cast<int>(rc.x + 12), static_cast<int>(rc.center().y));
    };
    EXPECT_LE(ColorDistance(at(on), Color::FromHex(0x2F6FEB)), 2);
    EXPECT_GT(ColorDistance(at(off), Color::FromHex(0x2F6FEB)), 60);

    // Going back tests the switch in the other direction, using the page pointer taken at the
    // start.
    ASSERT_TRUE(
        Run("tap Gallery/Tabs/Elements\nexpect-visible Gallery/Pages/Elements/Buttons/Play\n").ok);
    EXPECT_FALSE(widgets->activeSelf());
}

TEST_F(GalleryFixture, FailuresNameTheLineAndThePath) {
    struct Case {
        std::string script;
        int line;
        std::string message;
    };
    // All cases run in turn on the same gallery, so none may change it. Later ones still expect
    // "Toques: 0", which holds because the tap with an extra word is refused before it presses
    // Play, and "type abc" needs that no earlier case has given a field the focus.
    const Case cases[] = {
        {"frames 1\ntap Login/Submit\n", 2, "no node at path 'Login/Submit'"},
        {"\n# note\nexpect-text Gallery/Pages/Elements/Counter Toques: 9\n", 3,
         "expected \"Toques: 9\", found \"Toques: 0\""},
        {"expect-visible Gallery/Nowhere\n", 1, "no node at path 'Gallery/Nowhere'"},
        {"jump Gallery\n", 1, "unknown command 'jump'"},
        {"wait soon\n", 1, "not a number"},
        {"frames 2.5\n", 1, "whole number"},
        {"tap\n", 1, "tap needs 1 argument"},
        {"drag Gallery/Pages/Elements/Buttons/Play\n", 1, "drag needs 2 arguments"},
        {"type abc\n", 1, "no text field has the focus"},
        {"shot picture.jpg\n", 1, "must end in .png"},
        {"tap Gallery/Pages/Elements/Buttons/Play extra\n", 1, "takes 1 argument"},
        {"frames 1\nwait-for Gallery/Nowhere 0.25\n", 2,
         "wait-for: no node at path 'Gallery/Nowhere' after 0.25 s"},
        {"wait-for Gallery/Title soon\n", 1, "'soon' is not a number of seconds"},
        {"wait-for Gallery/Title 0\n", 1, "'0' is not a number of seconds"},
        {"wait-for Gallery/Title 1 2\n", 1, "takes 2 arguments"},
        {"wait-for-text Gallery/Pages/Elements/Counter\n", 1, "needs a text"},
        {"wait-for-text 0.25 Gallery/Pages/Elements/Counter Toques: 9\n", 1,
         "\"Toques: 0\" after 0.25 s"},
        {"wait-for-text 0 Gallery/Pages/Elements/Counter Toques: 0\n", 1,
         "'0' is not a number of seconds"},
        {"wait-for-text 5\n", 1, "needs a path after the seconds"},
    };
    for (const auto& c : cases) {
        const auto r = Run(c.script);
        EXPECT_FALSE(r.ok) << c.script;
        EXPECT_EQ(r.line, c.line) << c.script;
        // Only a part of the message has to match, so the text around it may change without
        // breaking the case.
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.script << " -> " << r.message;
    }
    // Rows scrolled out of the list are not on screen.
    const auto off = Run("expect-visible Gallery/Pages/Elements/Lists/List/Content/Row12\n");
    EXPECT_FALSE(off.ok);
    // Row12 exists, so the failure must speak of its position and not of an unknown path.
    EXPECT_NE(off.message.find("off the screen"), std::string::npos);
    // Hidden nodes fail expect-visible.
    ScriptRunner::Find(program, "Gallery/Pages/Elements/Badge")->SetActive(false);
    EXPECT_FALSE(Run("expect-visible Gallery/Pages/Elements/Badge\n").ok);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // text begins with the file name and line number.
    EXPECT_EQ(ScriptRunner::Describe(Run("frames x\n"), "s.txt").rfind("s.txt:1: ", 0), 0u);
}

// wait-for: at once when the node is there, as soon as a worker thread has brought it
// (each waiting frame gives the worker real time), and a failure naming the path once
// the game time it names has passed.
TEST_F(GalleryFixture, WaitForEndsWhenTheNodeShowsOrItsTimeIsUp) {
    auto& clock = program.world().clock();
    // This is game time, which moves with the frames, so the limits below do not depend on how
    // fast the machine is.
    double start = clock.time();
    ASSERT_TRUE(Run("wait-for Gallery/Title\ntap Gallery/Pages/Elements/Buttons/Play\n"
                    "wait-for-text Gallery/Pages/Elements/Counter Toques: 1\n"
                    "wait-for-text 30 Gallery/Pages/Elements/Counter Toques: 1\n")
                    .ok);
    EXPECT_LT(clock.time() - start, 1.0) << "nothing was missing, so nothing was waited for";

    // The badge comes back when a worker thread says so, like a login's answer.
    auto* badge = ScriptRunner::Find(program, "Gallery/Pages/Elements/Badge");
    badge->SetActive(false);
    std::atomic<bool> answered{false};
    // The worker only sets the atomic flag; the scene itself is changed here, in Update, on the
    // thread that runs the frames. The component sits on an object of its own, as the badge is
    // inactive while the script waits for it.
    struct ShowWhenAnswered : engine::Component {
        std::atomic<bool>* answered = nullptr;
        engine::SceneObject* target = nullptr;
        void Update() override {
            if (*answered) {
                target->SetActive(true);
            }
        }
    };
    auto& watcher = program.world().CreateObject("Watcher").AddComponent<ShowWhenAnswered>();
    watcher.answered = &answered;
    watcher.target = badge;
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        answered = true;
    });
    const auto r =
        Run("wait-for Gallery/Pages/Elements/Badge\nexpect-visible Gallery/Pages/Elements/Badge\n");
    // The join comes before the checks because the worker writes to a local variable, and
    // destroying a thread that has not been joined would end the whole program.
    worker.join();
    EXPECT_TRUE(r.ok) << r.line << ": " << r.message;

    // Another page over it (a splash on its way out) would take the tap: not yet.
    auto& veil = ScriptRunner::Find(program, "Gallery")->parent()->CreateChild("Veil");
    veil.AddComponent<engine::ui::UINode>().Stretch();
    veil.AddComponent<engine::ui::Image>();
    const auto covered = Run("expect-visible Gallery/Title\nwait-for Gallery/Title 0.25\n");
    EXPECT_EQ(covered.line, 2);
    EXPECT_NE(covered.message.find("'Gallery/Title' is covered by '"), std::string::npos)
        << covered.message;
    veil.SetActive(false);
    EXPECT_TRUE(Run("wait-for Gallery/Title\n").ok);

    // Out of time: exactly the game time named, then the failure.
    badge->SetActive(false);
    // The flag must be cleared before the next frame runs, or the watcher would show the badge
    // again and the wait would succeed.
    answered = false;
    start = clock.time();
    const auto late = Run("wait-for Gallery/Pages/Elements/Badge 0.5\n");
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.message, "wait-for: 'Gallery/Pages/Elements/Badge' is not visible after 0.5 s");
    // At 60 frames a second the wait takes 30 frames, and the run's first frame makes 31, about
    // 0.5167 s in all.
    EXPECT_NEAR(clock.time() - start, 0.5 + 1.0 / 60, 1e-6) << "the run's first frame, then 0.5 s";
}

TEST(GalleryProgram, CommandLineAndScriptFileExitCodes) {
    // The value of an option may follow an equals sign or stand as the next word; both forms are
    // used here.
    const char* argv[] = {"nuvdemo", "--headless", "--script=run.txt", "--lang", "pt"};
    const std::vector<engine::CommandLineOption> own = {{"--lang", "CODE", "language"}};
    const auto o = engine::automation::ParseCommandLine(5, argv, own, "nuvdemo");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "run.txt");
    EXPECT_EQ(o.values.at("--lang"), "pt");
    EXPECT_TRUE(o.error.empty()) << o.error;
    // Unknown options, missing values and stray words are refused with a hint.
    for (const auto& words : std::vector<std::vector<const char*>>{{"nuvdemo", "--script"},
                                                                   {"nuvdemo", "--lang", "pt"},
                                                                   {"nuvdemo", "--size", "9x9"},
                                                                   {"nuvdemo", "stray"}}) {
        // No options of the program's own are passed this time, so --lang, accepted above, now
        // counts as unknown.
        const auto refused = engine::automation::ParseCommandLine(static_cast<int>(words.size()),
                                                                  words.data(), {}, "nuvdemo");
        EXPECT_NE(refused.error.find("nuvdemo"), std::string::npos)
            << words.back() << ": " << refused.error;
    }
    const char* asks[] = {"nuvdemo", "--help", "--version"};
    const auto help = engine::automation::ParseCommandLine(3, asks, {}, "nuvdemo");
    // Asking for help and version together is no error, and both flags are set.
    EXPECT_TRUE(help.help && help.version && help.error.empty());

    const auto dir = OutDir();
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // before a program reads it.
    std::ofstream(dir / "ok.txt") << "frames 2\nexpect-visible Gallery/Title\n";
    std::ofstream(dir / "bad.txt") << "frames 2\nexpect-text Gallery/Title Outra\n";
    for (const auto& [file, code] :
         {std::pair{"ok.txt", 0}, std::pair{"bad.txt", 1}, std::pair{"absent.txt", 1}}) {
        auto options = HeadlessOptions();
        options.script = (dir / file).string();
        // Every file gets a fresh program with its own gallery, built before Run starts the
        // script. A failed expectation and a script file that does not exist both end with code 1.
        Program p(options);
        gallery::BuildGallery(p.world());
        EXPECT_EQ(p.Run(), code) << file;
    }
}

}  // namespace
