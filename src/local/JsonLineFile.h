// An append-only file of JSON lines, one line per service call: {"time": ..., "call": ..., "arguments": {...}}.
//
// Each line goes to the file in one write() on a descriptor opened for appending, so a killed app leaves
// only whole lines behind; Flush() syncs the file to disk (at pause and quit). A failed write is logged
// once per file and otherwise ignored: the game never notices. Main thread only.
//
// Bounded: a line that would take the file past maxBytes first moves the file to "<name>.1" (replacing
// the one there), so the two hold the latest lines and at most about twice maxBytes on disk. Readers
// (tools/events) read "<name>.1" first, then the file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

class JsonLineFile {
  public:
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{256} * 1024;
    // The previous file's suffix; tools/events reads it too (keep both in step).
    static constexpr std::string_view kPreviousSuffix = ".1";

    explicit JsonLineFile(std::filesystem::path path, std::size_t maxBytes = kDefaultMaxBytes);
    ~JsonLineFile();
    JsonLineFile(const JsonLineFile&) = delete;
    JsonLineFile& operator=(const JsonLineFile&) = delete;

    // The time is the wall clock in UTC, "2026-12-23T16:30:05.123Z". Texts that are not valid UTF-8
    // are written with replacement characters rather than refused.
    void Append(std::string_view call, const nlohmann::ordered_json& arguments);
    void Flush();

    const std::filesystem::path& path() const { return _path; }
    static std::string UtcTimestamp();
    static std::filesystem::path PreviousPath(const std::filesystem::path& path);

  private:
    bool Open();
    // Moves the full file aside as the previous one and starts an empty one.
    void Rotate();
    void ReportOnce(const std::string& what, int error);

    std::filesystem::path _path;
    std::size_t _maxBytes;
    std::size_t _size = 0;  // bytes in the open file
    int _fd = -1;
    bool _reported = false;
};

}  // namespace Engine
