// The tool's subcommands; each returns the process exit code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace StageTool {

int RunGenerate(std::uint64_t seed, int count, const std::filesystem::path& out, int threads);
int RunValidate(const std::filesystem::path& assets);
// level 0 = every stage.
int RunSolve(const std::filesystem::path& assets, int level, int maxDepth, int threads);
// Print the day's stage file, or an endless one, exactly as the game builds it.
int RunDaily(const std::string& date);
int RunEndless(std::uint64_t seed, const std::string& difficulty);
// Builds `days` daily stages from `from` on one thread: build times and shortest lengths per weekday.
int RunDailyYear(const std::string& from, int days);

}  // namespace StageTool
