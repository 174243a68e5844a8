#pragma once
#include <string>

namespace NuvBackend {

// A new random GUID in its 36-character text form: lower-case hexadecimal in
// groups 8-4-4-4-12 (version 4, variant 1).
std::string NewGuid();

}  // namespace NuvBackend
