// Log fan-out to the console and to registered sinks.
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace Engine {
namespace {

// Writes each line to stderr and to the registered sinks, from one process-wide state behind one
// mutex. Write first makes the text fit for a single line, then holds the lock through the console
// output and the sink calls, so lines from different threads reach the sinks in one order. A sink
// must therefore not log, add or remove sinks: the mutex is not recursive. LogCapture registers
// such a sink and stores copies under its own mutex, which is taken after the log's.
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool console = true;
#ifdef TILELOOP_DEV_BUILD
    LogLevel consoleLevel = LogLevel::Debug;
#else
    LogLevel consoleLevel = LogLevel::Info;  // a release build is quiet
#endif
};

// Built on first use, so logging from another file's static initialiser finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "[debug] ";
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

// Bytes from 0x80 up pass, so UTF-8 text stays readable; newline and tab are escaped.
bool NeedsEscape(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool IsClean(std::string_view text) {
    return text.size() <= Log::kLineMax &&
           std::none_of(text.begin(), text.end(), [](char c) { return NeedsEscape(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string Log::Escape(std::string_view text, std::size_t maxBytes) {
    // maxBytes counts input bytes, before escapes and the mark lengthen the result. For a lone
    // two-byte character and maxBytes 1, keep steps back to 0 and the result is "...[+2 bytes]".
    std::size_t keep = std::min(text.size(), maxBytes);
    // Never split a UTF-8 sequence: step back over continuation bytes.
    while (keep > 0 && keep < text.size() && (static_cast<unsigned char>(text[keep]) & 0xc0) == 0x80) --keep;
    std::string out;
    out.reserve(keep + 16);
    for (const unsigned char c : text.substr(0, keep)) {
        if (NeedsEscape(c)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    if (keep < text.size()) out += "...[+" + std::to_string(text.size() - keep) + " bytes]";
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    // Declared outside the branch because text may view it until the last sink returns.
    std::string escaped;
    if (!IsClean(text)) {
        escaped = Escape(text, kLineMax);
        text = escaped;
    }
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.console && level >= s.consoleLevel)
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    for (auto& [id, sink] : s.sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // An unknown or already removed id matches nothing, and since ids count up it does not hit a
    // later sink.
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

LogLevel Log::ConsoleLevel() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.consoleLevel;
}

void Log::SetConsole(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = on;
}

// _sink is the last member, so _mutex and _lines exist before the first line can arrive.
LogCapture::LogCapture()
    : _sink(Log::AddSink([this](LogLevel level, std::string_view text) {
          std::lock_guard lock(_mutex);
          _lines.push_back({level, std::string(text)});
      })) {}

// RemoveSink waits for the log's lock, so no call into this object is running or can follow once
// the members are destroyed.
LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (const auto& line : _lines)
        if (line.level == level) out.push_back(line.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsPart(std::string_view part) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(
        std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

}  // namespace Engine
