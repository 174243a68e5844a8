#pragma once
// Which certificate authorities secure connections trust: the system's store by
// default, or one PEM file named by a setting (a private or test authority).
#include <string>

namespace engine {

class TlsTrust {
public:
    // Empty: the system trust store.
    static void SetCAFile(const std::string& path);
    static std::string CAFile();
};

}  // namespace engine
