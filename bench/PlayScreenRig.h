#pragma once
// The real play screen on the headless program (720 × 1280, stepped clock), wired to
// its assets as the game wires it, for the benchmarks of the question pages.
#include <chrono>
#include <memory>

#include "engine/automation/Program.h"
#include "quiz/ChoiceScreens.h"
#include "quiz/PlayChannels.h"

namespace benchrig {

// The session's channels are the rig's own members, as the game holds them.
class PlayScreenRig : public Quiz::PlayChannels {
public:
    PlayScreenRig() {
        engine::automation::ProgramOptions options;
        options.headless = true;
        program = std::make_unique<engine::automation::Program>(options);
        if (!program->ok()) {
            return;
        }
        screen = Quiz::BuildPlayScreen(program->world(), Assets());
    }
    // The screen goes with the program's world, before the assets it listens to.
    ~PlayScreenRig() { program.reset(); }
    PlayScreenRig(const PlayScreenRig&) = delete;
    PlayScreenRig& operator=(const PlayScreenRig&) = delete;

    bool ok() const { return program && program->ok(); }

    // One frame (input, update, headless drawing), in microseconds of wall time.
    double TimedFrame() {
        const auto start = std::chrono::steady_clock::now();
        program->Frame();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count();
    }

    std::unique_ptr<engine::automation::Program> program;
    Quiz::PlayScreen screen;
};

}  // namespace benchrig
