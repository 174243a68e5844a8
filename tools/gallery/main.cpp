// nuvdemo: the widget gallery, shown until the game exists. Runs in a window, or with
// --headless and --script FILE for automated checks and screenshots.
#include <cstdio>

#include "GalleryScene.h"
#include "engine/automation/Program.h"

int main(int argc, char** argv) {
    auto options = engine::automation::ParseCommandLine(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "nuvdemo: %s\nOptions:\n%s", options.error.c_str(),
                     engine::automation::CommandLineHelp().c_str());
        return 2;
    }
    if (const auto problem = engine::automation::StartProblem(options, "nuvdemo");
        !problem.empty()) {
        std::fprintf(stderr, "nuvdemo: %s\n", problem.c_str());
        return 2;
    }
    options.title = "NuvQuiz — galeria";
    engine::automation::Program program(options);
    if (!program.ok()) {
        return 2;
    }
    gallery::BuildGallery(program.world());
    return program.Run();
}
