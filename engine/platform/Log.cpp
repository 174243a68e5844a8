/*
 * Sends each log line to standard error, unless quieted, and then to the registered sinks in the
 * order they were added. One mutex covers both the output and the sink list, so lines from
 * different threads do not mix. A LogCapture is a sink that registers itself for its own lifetime
 * and guards its entries with a second mutex.
 */
#include "engine/platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {

namespace {
// Function-local statics are built on first use, so logging also works while other files' globals
// are still being initialised.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}
// A count and not a flag, so nested captures can each quiet the console; it speaks again when the
// count is back to zero.
std::atomic<int>& ConsoleQuiet() {
    static std::atomic<int> quiet{0};
    return quiet;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
    // Held while the sinks run, so a sink's Write must not log, add or remove sinks: the mutex is
    // not recursive.
    std::lock_guard lock(SinkMutex());
    if (ConsoleQuiet().load() == 0) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    for (LogSink* sink : Sinks()) {
        sink->Write(level, message);
    }
}

// The pointer is not owned; the sink must be removed before it is destroyed.
void Log::AddSink(LogSink* sink) {
    std::lock_guard lock(SinkMutex());
    Sinks().push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    std::lock_guard lock(SinkMutex());
    std::erase(Sinks(), sink);
}

// Calls must pair up, each false with a later true. An extra true makes the count negative, which
// also silences the console.
void Log::SetConsole(bool enabled) {
    if (enabled) {
        ConsoleQuiet().fetch_sub(1);
    } else {
        ConsoleQuiet().fetch_add(1);
    }
}

LogCapture::LogCapture(bool quietConsole) : quieted_(quietConsole) {
    if (quieted_) {
        Log::SetConsole(false);
    }
    Log::AddSink(this);
}

LogCapture::~LogCapture() {
    // Waits for a Write in progress to finish, so no other thread is still using the sink when its
    // members are destroyed.
    Log::RemoveSink(this);
    if (quieted_) {
        Log::SetConsole(true);
    }
}

void LogCapture::Write(LogLevel level, std::string_view message) {
    // Readers do not hold the log's mutex, so the entries need their own.
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(message)});
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, which stays valid while other threads go on logging.
    return entries_;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

bool LogCapture::ContainsAnywhere(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.message.find(text) != std::string::npos;
    });
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
