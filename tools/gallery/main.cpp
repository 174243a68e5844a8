// nuvdemo: the widget gallery, shown until the game exists. Runs in a window, or with
// --headless and --script FILE for automated checks and screenshots.
#include <cstdio>

#include "GalleryScene.h"
#include "engine/automation/Program.h"

int main(int argc, char** argv) {
    auto options = engine::automation::ParseCommandLine(argc, argv, {}, "nuvdemo");
    if (options.help) {
        std::printf("%s", engine::automation::CommandLineHelp("nuvdemo").c_str());
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", engine::VersionLine("nuvdemo").c_str());
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "nuvdemo: %s\n", options.error.c_str());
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
