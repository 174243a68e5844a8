#pragma once
// The persistent data folder: preferences, the question cache, downloaded pictures.
#include <filesystem>

namespace engine {

class DataFolder {
public:
    // $XDG_DATA_HOME/nuvquiz, else ~/.local/share/nuvquiz, else ./nuvquiz-data.
    static std::filesystem::path DefaultPath();
    static void Set(const std::filesystem::path& path);
    static std::filesystem::path Path();
    // Creates the folder and checks it can be written; on failure logs one error
    // line naming the folder (once per folder) and returns false.
    static bool Ensure();
};

}  // namespace engine
