#pragma once
// The application's persistent data folder, as the picture cache sees it. Until
// the platform layer provides it, it is NUV_DATA_FOLDER or "data" beside the
// working folder; tests and the app may set it.
#include <string>

namespace Quiz {

std::string PersistentDataFolder();
void SetPersistentDataFolder(std::string folder);

}  // namespace Quiz
