#pragma once
// The frame loop of a program with a UI: a window on real time, or `--headless` (no
// window, an off-screen surface, a stepped clock at 60 frames a second). With
// `--script FILE` it runs an automation script and returns its result as the exit code.
// Any program's main builds its scenes on `world()` and calls `Run()`.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/platform/CommandLine.h"
#include "engine/render/Graphics.h"
#include "engine/render/InputEvent.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace engine::automation {

struct ProgramOptions {
    std::string title = "NuvQuiz";
    bool headless = false;
    std::string script;
    int windowWidth = 450, windowHeight = 800;     // screen points
    int surfaceWidth = 720, surfaceHeight = 1280;  // headless pixels
    // The device tilt reported by Input::acceleration(); desktops have none, so a
    // setting may give one (for parallax effects).
    Vector3 acceleration;
    // Words that are not options, in order (the programs take none today).
    std::vector<std::string> rest;
    // The program's own options (`extra` below), by name.
    std::map<std::string, std::string> values;
    bool help = false;     // --help: print the usage to standard output, exit 0
    bool version = false;  // --version
    std::string error;     // set when the command line cannot be used
};

// Reads --headless, --script FILE (or --script=FILE), --size WxH, --help, --version and
// the program's own `extra` options; anything else is an error naming it, with a hint
// to `program --help`.
ProgramOptions ParseCommandLine(int argc, const char* const* argv,
                                const std::vector<engine::CommandLineOption>& extra = {},
                                const std::string& program = "nuvquiz");
// The usage text: the program's line and every option, `extra` included.
std::string CommandLineHelp(const std::string& program = "nuvquiz",
                            const std::vector<engine::CommandLineOption>& extra = {});

// Why a program with these options cannot start, in one line (empty when it can):
// a window needs a display (DISPLAY or WAYLAND_DISPLAY, or an SDL_VIDEODRIVER chosen
// by hand), and a script must be a readable file. `program` names the command in
// the advice. Checked before the program touches anything, so a start that cannot
// work changes nothing.
std::string StartProblem(const ProgramOptions& options, const std::string& program);

class Program {
public:
    explicit Program(ProgramOptions options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // False when no renderer could be made (the reason is in the log).
    bool ok() const { return renderer_ != nullptr; }
    const ProgramOptions& options() const { return options_; }
    World& world() { return *world_; }
    render::Renderer& renderer() { return *renderer_; }
    render::Graphics& graphics() { return *graphics_; }
    render::FontLibrary& fonts() { return *fonts_; }

    // Events for the next frame, as if the back end had reported them.
    void Inject(render::InputEvent event);
    // One frame: events to input and the UI, the world's frame, drawing, presenting.
    void Frame();
    // Draws the current state again and writes it as a PNG.
    bool Screenshot(const std::string& path);
    bool quitRequested() const { return quit_; }

    // The window loop until closed, or the script. Returns the process exit code.
    int Run();

private:
    ProgramOptions options_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<render::FontLibrary> fonts_;
    std::unique_ptr<render::Graphics> graphics_;
    std::unique_ptr<World> world_;
    std::deque<render::InputEvent> injected_;
    std::vector<render::InputEvent> events_;
    bool quit_ = false;
};

}  // namespace engine::automation
