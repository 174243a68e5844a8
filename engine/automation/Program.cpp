/*
 * Builds a world with its renderer, fonts and clock from command-line options and drives it frame
 * by frame. Parsing comes first, StartProblem can then explain why a start would fail, and Run
 * chooses between a script, a single headless frame and a loop until quit. Each frame feeds input,
 * runs the world and then draws, so the picture shows the state after that input. The current
 * world, fonts and graphics are process-wide, and the constructor installs them.
 */
#include "engine/automation/Program.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/automation/ScriptRunner.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"

namespace engine::automation {

namespace {

std::vector<engine::CommandLineOption> ProgramCommandLine(
    const std::vector<engine::CommandLineOption>& extra) {
    std::vector<engine::CommandLineOption> options = {
        {"--headless", "",
         "no window: an off-screen surface and a stepped clock (60 frames a second)"},
        {"--script", "FILE", "run an automation script; the exit code is 0 when every line held"},
        {"--size", "WxH", "window size in points (headless: surface pixels)"},
    };
    options.insert(options.end(), extra.begin(), extra.end());
    return options;
}

}  // namespace

ProgramOptions ParseCommandLine(int argc, const char* const* argv,
                                const std::vector<engine::CommandLineOption>& extra,
                                const std::string& program) {
    ProgramOptions o;
    // Skips the program's own name, so argc must be at least 1.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const engine::CommandLine line =
        engine::ParseCommandLine(args, ProgramCommandLine(extra), program);
    o.help = line.help;
    o.version = line.version;
    // Help and version are already copied, so the caller can see them even beside an error.
    if (!line.error.empty()) {
        o.error = line.error;
        return o;
    }
    o.headless = line.flags.count("--headless") > 0;
    o.script = line.Value("--script").value_or("");
    if (auto size = line.Value("--size")) {
        int w = 0, h = 0;
        char tail = 0;
        // The extra %c catches trailing text: "800x600" fills two fields and passes, "800x600px"
        // fills three and is refused. Both bounds are inclusive.
        if (std::sscanf(size->c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 ||
            w > 8192 || h > 8192) {
            o.error = "--size needs WIDTHxHEIGHT from 64x64 to 8192x8192, got " + *size + " (see " +
                      program + " --help)";
            return o;
        }
        o.windowWidth = o.surfaceWidth = w;
        o.windowHeight = o.surfaceHeight = h;
    }
    // An option given as a bare flag is stored with an empty value; one not given has no entry, so
    // test for presence rather than content.
    for (const auto& option : extra) {
        if (auto value = line.Value(option.name)) {
            o.values[option.name] = *value;
        } else if (line.flags.count(option.name)) {
            o.values[option.name] = "";
        }
    }
    o.rest = line.positional;
    if (!o.rest.empty()) {
        o.error = "unexpected word " + o.rest.front() + " (see " + program + " --help)";
    }
    return o;
}

std::string CommandLineHelp(const std::string& program,
                            const std::vector<engine::CommandLineOption>& extra) {
    return "usage: " + program + " [OPTIONS]\noptions:\n" +
           engine::OptionsHelp(ProgramCommandLine(extra));
}

// An empty result means no problem was found. It only checks, so it can be called before a Program
// is built.
std::string StartProblem(const ProgramOptions& options, const std::string& program) {
    if (!options.script.empty()) {
        std::ifstream file(options.script, std::ios::binary);
        std::error_code ec;
        // Opening a directory as a stream can succeed on Linux, hence the separate test.
        if (!file || std::filesystem::is_directory(options.script, ec)) {
            return "cannot read the script file " + options.script;
        }
    }
    if (!options.headless) {
        const auto set = [](const char* name) {
            const char* value = std::getenv(name);
            // A variable that is set but empty counts as not set.
            return value && *value;
        };
        if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
            return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set): "
                   "run it as '" +
                   program + " --headless', or under a virtual display: 'xvfb-run " + program + "'";
        }
    }
    return {};
}

Program::Program(ProgramOptions options) : options_(std::move(options)) {
    if (options_.headless) {
        renderer_ = render::CreateHeadlessRenderer(options_.surfaceWidth, options_.surfaceHeight);
    } else {
        renderer_ = render::CreateWindowRenderer(options_.title, options_.windowWidth,
                                                 options_.windowHeight);
    }
    fonts_ = render::FontLibrary::Bundled();
    render::FontLibrary::SetCurrent(fonts_.get());
    // The renderer can be null if creation failed; there are then no graphics, and Frame runs the
    // world without drawing.
    if (renderer_) {
        graphics_ = std::make_unique<render::Graphics>(*renderer_, *fonts_);
        render::Graphics::SetCurrent(graphics_.get());
    }
    // Scripts run on the stepped clock, so every run of a script is the same.
    const bool stepped = options_.headless || !options_.script.empty();
    std::unique_ptr<TimeSource> time;
    if (stepped) {
        time = std::make_unique<SteppedTimeSource>(1.0 / ScriptRunner::FRAMES_PER_SECOND);
    } else {
        time = std::make_unique<RealTimeSource>();
    }
    world_ = std::make_unique<World>(std::move(time));
    World::SetCurrent(world_.get());
    // Input and event state is static, so whatever an earlier Program in this process left behind
    // is cleared.
    ui::Input::Reset();
    ui::Input::SetAcceleration(options_.acceleration);
    ui::EventSystem::Reset();
}

Program::~Program() {
    // The world goes first, so its objects are destroyed while the graphics and fonts still exist.
    world_.reset();
    ui::EventSystem::Reset();
    // Cleared only if still ours; a Program created later may have installed its own.
    if (render::Graphics::Current() == graphics_.get()) {
        render::Graphics::SetCurrent(nullptr);
    }
    graphics_.reset();
    if (render::FontLibrary::Current() == fonts_.get()) {
        render::FontLibrary::SetCurrent(nullptr);
    }
}

void Program::Inject(render::InputEvent event) {
    injected_.push_back(std::move(event));
}

void Program::Frame() {
    events_.clear();
    if (renderer_) {
        renderer_->PollEvents(events_);
    }
    // Injected events follow the real ones, in the order they were queued, and all are delivered
    // in this frame.
    while (!injected_.empty()) {
        events_.push_back(std::move(injected_.front()));
        injected_.pop_front();
    }
    ui::Input::BeginFrame();
    for (const auto& e : events_) {
        // Input state is updated before dispatch, so handlers that read it see the event they are
        // handling.
        ui::Input::Feed(e);
        if (e.kind == render::InputEvent::Kind::Quit) {
            // The frame is still finished; Run's loop checks the flag afterwards.
            quit_ = true;
        }
        ui::EventSystem::Dispatch(e);
    }
    world_->Frame();
    if (graphics_) {
        ui::Canvas::RenderAll(*graphics_);
        renderer_->Present();
    }
}

bool Program::Screenshot(const std::string& path) {
    if (!graphics_) {
        return false;
    }
    // Draws the present state again without advancing the world or presenting, so taking a picture
    // does not shift a script's timing.
    ui::Canvas::RenderAll(*graphics_);
    render::Image image;
    if (!renderer_->ReadPixels(image)) {
        return false;
    }
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        // The error code keeps a failure here from throwing; the caller learns the outcome from
        // SavePng.
        std::filesystem::create_directories(parent, ec);
    }
    return render::SavePng(image, path);
}

// Returns the exit code: 2 when the program could not be set up, 1 when a script failed, otherwise
// 0.
int Program::Run() {
    if (!ok()) {
        return 2;
    }
    if (!options_.script.empty()) {
        ScriptRunner runner(*this);
        const ScriptResult r = runner.RunFile(options_.script);
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", ScriptRunner::Describe(r, options_.script).c_str());
            return 1;
        }
        std::fprintf(stderr, "%s: %d commands held\n", options_.script.c_str(), r.commandsRun);
        return 0;
    }
    if (options_.headless) {
        Log::Info("Headless run without a script: one frame");
        Frame();
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    while (!quit_) {
        // Taken before the frame, so its work counts towards the interval: 5 ms of work leaves
        // about 11.7 ms of sleep, and a frame over 16.7 ms leaves none.
        const auto start = Clock::now();
        Frame();
        // The software renderer has no vertical sync; keep to about 60 frames a second.
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    return 0;
}

}  // namespace engine::automation
