#pragma once
// A shared asset that writes wired messages to the log.
#include <string>

#include "engine/platform/Log.h"

class DebugLogObj {
public:
    void Log(const std::string& message) const { engine::Log::Info(message); }
    void LogWarning(const std::string& message) const { engine::Log::Warning(message); }
    void LogError(const std::string& message) const { engine::Log::Error(message); }
};
