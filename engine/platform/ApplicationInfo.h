#pragma once
// What the running program is: its version text, as built.
#include <string>

namespace engine {

// The project's version ("0.1.0").
const std::string& ApplicationVersion();

}  // namespace engine
