#pragma once
// The program's log at three levels. Sinks receive every line; the default one
// writes to standard error. Tests add a LogCapture to assert the fixed texts.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // The standard-error sink; tests that capture may quiet it.
    static void SetConsole(bool enabled);
};

const char* LogLevelName(LogLevel level);

// Collects every line written while it exists.
class LogCapture final : public LogSink {
public:
    explicit LogCapture(bool quietConsole = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view message) override;
    std::vector<LogEntry> Entries() const;
    // True when some line of that level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    bool ContainsAnywhere(std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    bool quieted_;
};

}  // namespace engine
