#pragma once
// Automation scripts: one command a line, run against a Program frame by frame.
//
//   tap PATH            press and release on the node's centre
//   type TEXT           text typed into the focused field (TEXT runs to the line's end)
//   key NAME            a key: Escape (the back key), Return, Backspace, Tab, ...
//   drag PATH PATH      press on the first node, move to the second in 10 frames, release
//   wait SECONDS        step that much game time (60 frames a second)
//   frames N            step N frames
//   shot FILE.png       write a screenshot
//   expect-visible PATH the node exists, is active, not transparent and on the screen
//   expect-text PATH TEXT  the node's label or field shows exactly TEXT
//   wait-for PATH [SECONDS]  steps frames until expect-visible PATH holds and no other
//                       page (a splash, a pop-up) lies over its centre (10 s by default)
//   wait-for-text PATH TEXT  steps frames until expect-text PATH TEXT holds (10 s)
//
// The wait-for words are for what a worker thread brings (a login, a save, a
// picture): they end as soon as the node is there, and each frame they step takes
// at least its 1/60 s of real time, so a busy machine gets the time they name.
//
// A line whose first non-blank character is # is a comment, and so is anything after
// " #" on a line with PATH, NAME or number arguments. Paths are names from a canvas
// root ("Login/Submit") or from a scene root.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace engine::automation {

class Program;

struct ScriptCommand {
    int line = 0;
    std::string word;
    std::vector<std::string> args;
    std::string text;  // the rest of the line, for type and expect-text
};

struct ScriptResult {
    bool ok = true;
    int line = 0;  // the failing line
    std::string message;
    int commandsRun = 0;
};

class ScriptRunner {
public:
    explicit ScriptRunner(Program& program) : program_(program) {}

    static bool Parse(const std::string& text, std::vector<ScriptCommand>& out,
                      ScriptResult& error);
    ScriptResult Run(const std::string& text);
    ScriptResult RunFile(const std::string& path);
    // "FILE:LINE: message" for a failure, for the console.
    static std::string Describe(const ScriptResult& result, const std::string& file);

    // The node at a path, or null.
    static SceneObject* Find(Program& program, const std::string& path);

    static constexpr int FRAMES_PER_SECOND = 60;
    static constexpr int DRAG_STEPS = 10;
    static constexpr double WAIT_FOR_SECONDS = 10;

private:
    bool Execute(const ScriptCommand& c, std::string& message);
    // Steps frames until `holds` does, for at most `seconds` of game time and as many
    // frames; `message` keeps the last reason it did not.
    bool WaitFor(const std::function<bool(std::string&)>& holds, double seconds,
                 std::string& message);
    Program& program_;
};

}  // namespace engine::automation
