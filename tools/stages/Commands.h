// The tool's three subcommands; each returns the process exit code.
#pragma once

#include <cstdint>
#include <filesystem>

namespace StageTool {

int RunGenerate(std::uint64_t seed, int count, const std::filesystem::path& out, int threads);
int RunValidate(const std::filesystem::path& assets);
// level 0 = every stage.
int RunSolve(const std::filesystem::path& assets, int level, int maxDepth, int threads);

}  // namespace StageTool
