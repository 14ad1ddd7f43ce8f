// Four-level log; every line reaches each registered sink, so tests can assert exact texts. The console
// shows the lines at or above its level: debug lines (a stage's solution, each drag's steps) only where
// asked for, by default in a development (Debug) build. Each line is one line: control bytes are escaped and an
// overlong line is cut with a visible mark.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Outside text (a name, a key, a file's contents) made fit for a log line: control bytes become \xNN and
    // text past maxBytes is cut at a character boundary and marked "...[+N bytes]".
    static constexpr std::size_t kOutsideTextMax = 256;
    static std::string Escape(std::string_view text, std::size_t maxBytes = kOutsideTextMax);
    // The bound on a whole line, for messages that embed outside text without Escape.
    static constexpr std::size_t kLineMax = 8192;

    // Sinks are called under the log's lock, from whichever thread logs. Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Console output (stderr) is on by default; tests and benchmarks may silence it.
    static void SetConsole(bool on);
    // The lowest level the console shows (Debug in a development build, else Info).
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
};

// Collects every line while alive; the test fixture owns one.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;      // exact line
    bool ContainsPart(std::string_view part) const;  // substring of any line
    int Count(std::string_view text) const;          // exact lines
    void Clear();

  private:
    mutable std::mutex _mutex;
    std::vector<LogLine> _lines;
    int _sink;
};

}  // namespace Engine
