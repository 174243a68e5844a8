/*
 * Runs an automation script against a Program: the text is first turned into a list of commands,
 * and only when the whole of it parses are they carried out in order. Execute finds nodes by path,
 * injects input events or compares what is shown, and steps the program frame by frame so that the
 * events take effect. It uses the argument counts that Parse has enforced from COMMAND_FORMS
 * without checking them again. The waiting commands hand a condition to WaitFor, which repeats it
 * between frames until it holds or the time is up. The first failure ends the run, with the script
 * line it came from.
 */
#include "engine/automation/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"

namespace engine::automation {

namespace {

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    // A string of blanks only must leave here: substr with npos as its start would throw. Past
    // this point a character to keep exists, so the search from the end finds one too.
    if (a == std::string::npos) {
        return {};
    }
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Cuts a trailing comment. The # counts only after a space or tab, so "tap Item#2 # second"
// becomes "tap Item#2". The search starts at 1 because it looks one character back; Parse has
// already skipped lines that begin with #.
std::string StripComment(const std::string& s) {
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] == '#' && (s[i - 1] == ' ' || s[i - 1] == '\t')) {
            return Trim(s.substr(0, i));
        }
    }
    return s;
}

struct CommandForm {
    const char* word;
    int args;          // words after the command
    bool text;         // takes the rest of the line as TEXT after its words
    int optional = 0;  // words that may follow the required ones
};

// The shape of each command, which Parse enforces. "expect-text", with 1 and true, takes a path
// and then the rest of the line; "wait-for" takes a path and perhaps one word more. A new command
// needs a row here and a branch in Execute.
constexpr CommandForm COMMAND_FORMS[] = {
    {"tap", 1, false},          {"type", 0, true},
    {"key", 1, false},          {"drag", 2, false},
    {"wait", 1, false},         {"frames", 1, false},
    {"shot", 1, false},         {"expect-visible", 1, false},
    {"expect-text", 1, true},   {"wait-for", 1, false, 1},
    {"wait-for-text", 1, true},
};

// A number of seconds or frames a script may name: not negative, at most a day.
bool ParseAmount(const std::string& word, double& amount) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    // The end pointer must have reached the end of the word, so "5s" is refused. Writing the test
    // as !(v >= 0) also refuses NaN, which compares false with everything, and infinity fails the
    // upper limit. On failure `amount` keeps the caller's value.
    if (!end || *end != '\0' || !(v >= 0) || v > 86400) {
        return false;
    }
    amount = v;
    return true;
}

// Stream formatting keeps messages short: 10 is written as "10", where std::to_string would give
// "10.000000".
std::string SecondsText(double seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

std::string StripTags(const std::string& s) {
    std::vector<render::TextRun> runs = ui::ParseRichText(s, render::TextRun{});
    std::string out;
    for (const auto& r : runs) {
        out += r.text;
    }
    return out;
}

ui::UINode* NodeOf(SceneObject* o) {
    return o ? o->GetComponent<ui::UINode>() : nullptr;
}

// The page a node belongs to: its ancestor just below a canvas (or its root).
const SceneObject* PageOf(const SceneObject& o) {
    const SceneObject* page = &o;
    // The nearest canvas above stops the climb, so under nested canvases the page is the inner
    // canvas's child. Comparing these pointers tells whether two nodes share a page.
    while (page->parent() && !page->parent()->GetComponent<ui::Canvas>()) {
        page = page->parent();
    }
    return page;
}

// The node of another page that would take a press at `node`'s centre (a splash or
// a pop-up still on top of it), or null when a tap would reach the node's own page.
ui::UINode* CoveredBy(const ui::UINode& node) {
    ui::UINode* hit = ui::Canvas::HitTestAll(node.screenCenter());
    // A hit inside the node's own page, such as a child drawn over it, does not count as cover,
    // and neither does hitting nothing.
    return hit && PageOf(hit->gameObject()) != PageOf(node.gameObject()) ? hit : nullptr;
}

}  // namespace

bool ScriptRunner::Parse(const std::string& text, std::vector<ScriptCommand>& out,
                         ScriptResult& error) {
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // script file, starting at 1.
        ++line;
        // Trimming also removes the carriage return that getline leaves on lines ending in CR LF.
        std::string s = Trim(raw);
        if (s.empty() || s[0] == '#') {
            continue;
        }
        std::istringstream words(s);
        ScriptCommand c;
        c.line = line;
        words >> c.word;
        const CommandForm* form = nullptr;
        for (const auto& sp : COMMAND_FORMS) {
            if (c.word == sp.word) {
                form = &sp;
            }
        }
        if (!form) {
            error = {false, line, "unknown command '" + c.word + "'", 0};
            return false;
        }
        // Only commands without a text lose their trailing comment; in a TEXT a # is part of what
        // is typed or expected. The stream is rebuilt from the shortened line, so the command word
        // has to be read again to move past it.
        if (!form->text) {
            s = StripComment(s);
            words = std::istringstream(s);
            words >> c.word;
        }
        for (int i = 0; i < form->args; ++i) {
            std::string w;
            if (!(words >> w)) {
                error = {false, line,
                         c.word + " needs " + std::to_string(form->args) +
                             (form->args == 1 ? " argument" : " arguments") +
                             (form->text ? " and a text" : ""),
                         0};
                return false;
            }
            c.args.push_back(w);
        }
        // wait-for-text may name its time first, as its text runs to the end of the line:
        // wait-for-text SECONDS PATH TEXT (no path is a number).
        double seconds = 0;
        // "wait-for-text 5 Menu/Title Hello" gives the arguments "5" and "Menu/Title" and the text
        // "Hello"; without the 5 the path is the only argument. Execute tells the two forms apart
        // by the argument count.
        if (c.word == "wait-for-text" && ParseAmount(c.args[0], seconds)) {
            std::string path;
            if (!(words >> path)) {
                error = {false, line, "wait-for-text needs a path after the seconds", 0};
                return false;
            }
            c.args.push_back(path);
        }
        for (int i = 0; i < form->optional; ++i) {
            std::string w;
            // A missing optional word is no error. The failed read leaves the stream failed, so
            // the getline below reads nothing and `rest` stays empty.
            if (words >> w) {
                c.args.push_back(w);
            }
        }
        std::string rest;
        std::getline(words, rest);
        // Only the ends are trimmed; spaces inside a TEXT are kept as written.
        rest = Trim(rest);
        if (form->text) {
            if (rest.empty()) {
                error = {false, line, c.word + " needs a text", 0};
                return false;
            }
            c.text = rest;
        } else if (!rest.empty()) {
            error = {false, line,
                     c.word + " takes " + std::to_string(form->args + form->optional) +
                         (form->args + form->optional == 1 ? " argument" : " arguments") +
                         ", found '" + rest + "'",
                     0};
            return false;
        }
        out.push_back(std::move(c));
    }
    return true;
}

SceneObject* ScriptRunner::Find(Program& program, const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    // Canvases are searched first, in the order All() gives them, and the first match wins. The
    // world is asked only when no canvas has the path.
    for (ui::Canvas* c : ui::Canvas::All()) {
        if (SceneObject* o = c->gameObject().Find(path)) {
            return o;
        }
    }
    return program.world().FindObject(path);
}

ScriptResult ScriptRunner::RunFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {false, 0, "cannot read the script file", 0};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Run(text.str());
}

ScriptResult ScriptRunner::Run(const std::string& text) {
    std::vector<ScriptCommand> commands;
    ScriptResult result;
    // Parsing comes before any frame, so a malformed last line stops the script before its first
    // command. Amounts and file names are checked only when their command is reached.
    if (!Parse(text, commands, result)) {
        return result;
    }
    // The first frame lays the screen out, so the first tap finds things where they show.
    program_.Frame();
    for (const auto& c : commands) {
        std::string message;
        if (!Execute(c, message)) {
            // The count covers the commands that succeeded before this one, not the failing one.
            return {false, c.line, message, result.commandsRun};
        }
        ++result.commandsRun;
    }
    return result;
}

std::string ScriptRunner::Describe(const ScriptResult& r, const std::string& file) {
    if (r.ok) {
        return file + ": ok";
    }
    if (r.line <= 0) {
        return file + ": " + r.message;
    }
    return file + ":" + std::to_string(r.line) + ": " + r.message;
}

bool ScriptRunner::Execute(const ScriptCommand& c, std::string& message) {
    using K = render::InputEvent::Kind;
    // Why the node at `path` cannot be seen, or empty when it can.
    auto whyNotVisible = [&](const std::string& path, ui::UINode*& node) -> std::string {
        SceneObject* o = Find(program_, path);
        if (!o) {
            return "no node at path '" + path + "'";
        }
        node = NodeOf(o);
        if (!node) {
            return "'" + path + "' is not a UI node";
        }
        if (!node->visible()) {
            return "'" + path + "' is not visible";
        }
        if (!node->onScreen()) {
            return "'" + path + "' is off the screen";
        }
        return {};
    };
    auto findVisible = [&](const std::string& path, ui::UINode*& node) {
        const std::string why = whyNotVisible(path, node);
        if (!why.empty()) {
            message = c.word + ": " + why;
            return false;
        }
        return true;
    };
    // Whether the node at `path` shows exactly `expected`; if not, why.
    auto showsText = [&](const std::string& path, const std::string& expected, std::string& why) {
        SceneObject* o = Find(program_, path);
        if (!o) {
            why = "no node at path '" + path + "'";
            return false;
        }
        std::string shown;
        // An input field is asked before a label, so an object with both is judged by the field's
        // text. Visibility plays no part: a hidden node's text can match.
        if (const auto* field = o->GetComponent<ui::InputField>()) {
            shown = field->text();
        } else if (const auto* label = o->GetComponent<ui::Label>()) {
            shown = label->text();
        } else {
            why = "'" + path + "' has no label or text field";
            return false;
        }
        // The script may write the text with its rich-text tags or without them. The message
        // quotes the raw text, tags included.
        if (shown != expected && StripTags(shown) != expected) {
            why = path + ": expected \"" + expected + "\", found \"" + shown + "\"";
            return false;
        }
        return true;
    };
    auto pointer = [&](K kind, Vector2 at) {
        render::InputEvent e;
        e.kind = kind;
        e.position = at;
        program_.Inject(e);
    };
    if (c.word == "tap") {
        ui::UINode* n = nullptr;
        if (!findVisible(c.args[0], n)) {
            return false;
        }
        // The centre is taken once, so press and release land on the same point even if the node
        // moves in between. Each gets a frame of its own, as injected events wait for the next
        // frame.
        const Vector2 at = n->screenCenter();
        pointer(K::PointerDown, at);
        program_.Frame();
        pointer(K::PointerUp, at);
        program_.Frame();
        return true;
    }
    if (c.word == "drag") {
        ui::UINode* a = nullptr;
        ui::UINode* b = nullptr;
        if (!findVisible(c.args[0], a)) {
            return false;
        }
        SceneObject* to = Find(program_, c.args[1]);
        // NodeOf passes null through, so a missing object and one without a UI node both end in
        // the error below. The destination, unlike the start, need not be visible.
        b = NodeOf(to);
        if (!b) {
            message = "drag: no node at path '" + c.args[1] + "'";
            return false;
        }
        const Vector2 from = a->screenCenter(), dest = b->screenCenter();
        pointer(K::PointerDown, from);
        program_.Frame();
        // One move a frame along the straight line, from 1/DRAG_STEPS of the way up to the whole
        // of it, so the pointer is at the destination before the release. The cast to float keeps
        // the fraction from being an integer division.
        for (int i = 1; i <= DRAG_STEPS; ++i) {
            pointer(K::PointerMove, Vector2::Lerp(from, dest, static_cast<float>(i) / DRAG_STEPS));
            program_.Frame();
        }
        pointer(K::PointerUp, dest);
        program_.Frame();
        return true;
    }
    if (c.word == "type") {
        if (!ui::EventSystem::focus()) {
            message = "type: no text field has the focus (tap one first)";
            return false;
        }
        render::InputEvent e;
        e.kind = K::Text;
        e.text = c.text;
        program_.Inject(e);
        program_.Frame();
        return true;
    }
    if (c.word == "key") {
        render::InputEvent e;
        e.kind = K::Key;
        e.key = c.args[0] == "Back" ? "Escape" : c.args[0];
        program_.Inject(e);
        program_.Frame();
        return true;
    }
    if (c.word == "wait" || c.word == "frames") {
        double v = 0;
        if (!ParseAmount(c.args[0], v)) {
            message = c.word + ": '" + c.args[0] + "' is not a number of " +
                      (c.word == "wait" ? "seconds" : "frames");
            return false;
        }
        if (c.word == "frames" && v != std::floor(v)) {
            message = "frames: '" + c.args[0] + "' is not a whole number";
            return false;
        }
        // Seconds become the nearest whole number of frames: at 60 a second, 0.25 gives 15 frames,
        // while 0.005 gives 0.3 and so none.
        const long long n =
            c.word == "wait" ? std::llround(v * FRAMES_PER_SECOND) : static_cast<long long>(v);
        for (long long i = 0; i < n; ++i) {
            program_.Frame();
        }
        return true;
    }
    if (c.word == "shot") {
        const std::string& file = c.args[0];
        // The length test requires a character before ".png" and keeps size() - 4 from wrapping
        // around on short names. The comparison is case-sensitive, so ".PNG" is refused.
        if (file.size() < 5 || file.substr(file.size() - 4) != ".png") {
            message = "shot: the file name must end in .png";
            return false;
        }
        if (!program_.Screenshot(file)) {
            message = "shot: could not write '" + file + "'";
            return false;
        }
        return true;
    }
    if (c.word == "expect-visible") {
        ui::UINode* n = nullptr;
        return findVisible(c.args[0], n);
    }
    if (c.word == "expect-text") {
        std::string why;
        if (!showsText(c.args[0], c.text, why)) {
            message = "expect-text: " + why;
            return false;
        }
        return true;
    }
    if (c.word == "wait-for") {
        double seconds = WAIT_FOR_SECONDS;
        // ParseAmount accepts 0, but a wait needs some time to run, so 0 is refused here.
        if (c.args.size() > 1 && (!ParseAmount(c.args[1], seconds) || seconds <= 0)) {
            message = "wait-for: '" + c.args[1] + "' is not a number of seconds";
            return false;
        }
        std::string why;
        if (!WaitFor(
                [&](std::string& reason) {
                    // The node is looked up afresh on each check, because the frames in between
                    // may create, replace or destroy it.
                    ui::UINode* n = nullptr;
                    reason = whyNotVisible(c.args[0], n);
                    if (reason.empty()) {
                        // Being visible is not enough: the wait goes on until a splash or pop-up
                        // has gone, so that a tap on the node that follows can reach its page.
                        if (const ui::UINode* cover = CoveredBy(*n)) {
                            reason = "'" + c.args[0] + "' is covered by '" + cover->path() + "'";
                        }
                    }
                    return reason.empty();
                },
                seconds, why)) {
            message = "wait-for: " + why + " after " + SecondsText(seconds) + " s";
            return false;
        }
        return true;
    }
    if (c.word == "wait-for-text") {
        double seconds = WAIT_FOR_SECONDS;
        if (c.args.size() > 1 && (!ParseAmount(c.args[0], seconds) || seconds <= 0)) {
            message = "wait-for-text: '" + c.args[0] + "' is not a number of seconds";
            return false;
        }
        // The path is the last argument in both forms, with or without the seconds before it.
        const std::string& path = c.args.back();
        std::string why;
        if (!WaitFor([&](std::string& reason) { return showsText(path, c.text, reason); }, seconds,
                     why)) {
            message = "wait-for-text: " + why + " after " + SecondsText(seconds) + " s";
            return false;
        }
        return true;
    }
    // Parse refuses unknown words, so a parsed command comes here only if its row in COMMAND_FORMS
    // has no branch above.
    message = "unknown command '" + c.word + "'";
    return false;
}

bool ScriptRunner::WaitFor(const std::function<bool(std::string&)>& holds, double seconds,
                           std::string& message) {
    const double start = program_.world().clock().time();
    const auto maxFrames = std::llround(seconds * FRAMES_PER_SECOND);
    const auto frameTime = std::chrono::microseconds(1'000'000 / FRAMES_PER_SECOND);
    for (long long frame = 0;; ++frame) {
        // Checked before the limits and before any frame: a condition that already holds costs no
        // frame, and the state after the last frame is still looked at. With maxFrames at 120 that
        // makes up to 121 checks around 120 frames. On failure `message` keeps the reason from the
        // last check.
        if (holds(message)) {
            return true;
        }
        // Game time bounds the wait; the frame count too, as a clock may stand still.
        if (frame >= maxFrames || program_.world().clock().time() - start >= seconds) {
            return false;
        }
        // A stepped frame is quick; the worker being waited for gets the real time the
        // frame stands for.
        const auto frameStart = std::chrono::steady_clock::now();
        program_.Frame();
        // The sleep is measured from the start of the frame, so the frame's own work counts
        // towards it, and a frame that took longer does not sleep at all.
        std::this_thread::sleep_until(frameStart + frameTime);
    }
}

}  // namespace engine::automation
