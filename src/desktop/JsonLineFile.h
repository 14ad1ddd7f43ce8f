// An append-only file of JSON lines, one line per service call: {"time": ..., "call": ..., "arguments": {...}}.
//
// Each line goes to the file in one write() on a descriptor opened for appending, so a killed app leaves
// only whole lines behind; Flush() syncs the file to disk (at pause and quit). A failed write is logged
// once per file and otherwise ignored: the game never notices. Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

class JsonLineFile {
  public:
    explicit JsonLineFile(std::filesystem::path path);
    ~JsonLineFile();
    JsonLineFile(const JsonLineFile&) = delete;
    JsonLineFile& operator=(const JsonLineFile&) = delete;

    // The time is the wall clock in UTC, "2026-12-23T16:30:05.123Z". Texts that are not valid UTF-8
    // are written with replacement characters rather than refused.
    void Append(std::string_view call, const nlohmann::ordered_json& arguments);
    void Flush();

    const std::filesystem::path& path() const { return _path; }
    static std::string UtcTimestamp();

  private:
    bool Open();
    void ReportOnce(const std::string& what, int error);

    std::filesystem::path _path;
    int _fd = -1;
    bool _reported = false;
};

}  // namespace Engine
