#pragma once
// Whether the operating system has any network to reach: a non-loopback interface
// that is up, or, when the probe address itself is on loopback, loopback too.
#include <string>

namespace engine {

bool NetworkReachable(const std::string& probeAddress);
bool IsLoopbackAddress(const std::string& address);

}  // namespace engine
