// Feeds arbitrary bytes to the stage index reader and its gap check: an index or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/model/StageIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Game::ParseResult<Game::StageIndex> index = Game::ParseStageIndex(text);
    if (static_cast<bool>(index) == !index.error.empty()) std::abort();
    if (!index) return 0;
    (void)Game::FindIndexGap(*index.value);
    for (const auto& entry : *index.value) (void)Game::StagePath(entry.second);
    return 0;
}
