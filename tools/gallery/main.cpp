// nuvdemo: the widget gallery, shown until the game exists. Runs in a window, or with
// --headless and --script FILE for automated checks and screenshots.
#include <cstdio>

#include "GalleryScene.h"
#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"

int main(int argc, char** argv) {
    auto options = engine::automation::ParseCommandLine(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "nuvdemo: %s\nOptions:\n%s", options.error.c_str(),
                     engine::automation::CommandLineHelp().c_str());
        return 2;
    }
    options.title = "NuvQuiz — galeria";
    engine::automation::Program program(options);
    if (!program.ok()) {
        return 2;
    }
    gallery::BuildGallery(program.world());
    // --page NAME shows one of the further pages over the gallery's screen.
    const auto& rest = program.options().rest;
    for (std::size_t i = 0; i + 1 < rest.size(); ++i) {
        if (rest[i] == "--page") {
            engine::SceneObject* page =
                program.world().FindObject("GalleryCanvas/Gallery/Pages/" + rest[i + 1]);
            if (!page) {
                std::fprintf(stderr, "nuvdemo: no page \"%s\"\n", rest[i + 1].c_str());
                return 2;
            }
            page->SetActive(true);
        }
    }
    return program.Run();
}
