// Whole-line appends with one write() each, an fsync on request, and the move aside at the size bound.
#include "local/JsonLineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/log/Log.h"

namespace Engine {

// Writes each call as one JSON line, opening the file at the first Append rather than at
// construction. Append builds the whole text first, then goes through Open, and through Rotate and
// a second Open when the line would pass the bound, before it writes. These steps share _fd, where
// -1 means closed, and _size, which starts from the file's length at opening and grows with each
// write. Failures to open, move, write or sync end in ReportOnce, and the caller gets no result to
// check.
JsonLineFile::JsonLineFile(std::filesystem::path path, std::size_t maxBytes)
    : _path(std::move(path)), _maxBytes(maxBytes) {}

std::filesystem::path JsonLineFile::PreviousPath(const std::filesystem::path& path) {
    std::filesystem::path previous = path;
    // += joins the suffix to the name itself, where /= would make it a file inside a folder:
    // "calls.jsonl" gives "calls.jsonl.1".
    previous += std::string(kPreviousSuffix);
    return previous;
}

JsonLineFile::~JsonLineFile() {
    if (_fd >= 0) {
        ::fsync(_fd);
        ::close(_fd);
    }
}

std::string JsonLineFile::UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Keeps the part below a second: 1700000005123 ms since the epoch leaves 123.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

void JsonLineFile::ReportOnce(const std::string& what, int error) {
    // One flag serves all kinds of failure, so a failed sync also silences a later failed write.
    if (std::exchange(_reported, true)) return;
    Log::Warning("Analytics log " + _path.string() + ": " + what + ": " + std::strerror(error) +
                 " (further failures of this file are not reported)");
}

bool JsonLineFile::Open() {
    if (_fd >= 0) return true;
    std::error_code error;
    std::filesystem::create_directories(_path.parent_path(), error);
    if (error) {
        ReportOnce("cannot create its folder", error.value());
        return false;
    }
    _fd = ::open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0) {
        ReportOnce("cannot open", errno);
        return false;
    }
    struct stat info {};
    // Lines left by an earlier run count toward the bound; if fstat fails, counting starts at 0.
    _size = ::fstat(_fd, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    return true;
}

void JsonLineFile::Rotate() {
    ::fsync(_fd);
    ::close(_fd);
    // Cleared before the rename, so the next Open gets a new descriptor either way: on an empty
    // file after the move, or on the same file if the move failed.
    _fd = -1;
    if (::rename(_path.c_str(), PreviousPath(_path).c_str()) != 0) {
        ReportOnce("cannot move aside", errno);
        _maxBytes = std::numeric_limits<std::size_t>::max();  // keep appending rather than retry every line
    }
}

void JsonLineFile::Append(std::string_view call, const nlohmann::ordered_json& arguments) {
    nlohmann::ordered_json line;
    line["time"] = UtcTimestamp();
    line["call"] = call;
    line["arguments"] = arguments;
    // An indent of -1 keeps the JSON on one line, and line breaks inside texts are escaped, so the
    // added "\n" is the only one.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (!Open()) return;
    // With a bound of 262144, a 100-byte line at size 262100 would reach 262200 and rotates first.
    // An empty file takes a line of any length, since moving it aside would gain no room.
    if (_size > 0 && _size + text.size() > _maxBytes) {
        Rotate();
        if (!Open()) return;
    }
    const ssize_t written = ::write(_fd, text.data(), text.size());
    if (written > 0) _size += static_cast<std::size_t>(written);
    if (written < 0) {
        ReportOnce("cannot write", errno);
    } else if (static_cast<size_t>(written) != text.size()) {
        // A short write sets no errno, so a full disk is passed as the cause.
        ReportOnce("short write", ENOSPC);
        // End the cut line, so the lines after it stay whole; readers skip the cut one.
        const ssize_t ended = ::write(_fd, "\n", 1);
        static_cast<void>(ended);  // a failure here was reported with the short write
    }
}

void JsonLineFile::Flush() {
    if (_fd >= 0 && ::fsync(_fd) != 0) ReportOnce("cannot sync", errno);
}

}  // namespace Engine
