// Stage index reading, level keys and stage resource paths.
#include "game/model/StageIndex.h"

#include "platform/json/Json.h"

namespace Game {
namespace {

// Index files are a flat object.
constexpr int kIndexMaxDepth = 4;

// Both separators are refused whatever the platform, and ".." is refused anywhere, even inside a
// name such as "a..b".
bool IsSafeFileName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

}  // namespace

ParseResult<StageIndex> ParseStageIndex(std::string_view json) {
    std::string error;
    const std::optional<Engine::Json> document = Engine::ParseJson(json, &error, kIndexMaxDepth);
    if (!document) return ParseResult<StageIndex>::Fail("not JSON: " + error);
    if (!document->is_object()) return ParseResult<StageIndex>::Fail("the stage index is not a JSON object");
    StageIndex index;
    for (const auto& [key, value] : document->items()) {
        if (!value.is_string()) {
            // One bad member fails the whole index; skipping it would change the entry count that
            // FindIndexGap relies on.
            return ParseResult<StageIndex>::Fail("member \"" + key + "\" is not a string");
        }
        index[key] = value.get<std::string>();
    }
    return ParseResult<StageIndex>::Ok(std::move(index));
}

std::string StageKey(int level) { return "stage" + std::to_string(level); }

std::string StagePath(std::string_view fileName) {
    // One left-to-right pass over the name, like a plain replace-all.
    constexpr std::string_view kExtension = ".json";
    std::string path = "data/";
    for (std::size_t at = 0; at < fileName.size();) {
        // substr clips at the end of the name, so a short tail just compares unequal. Text joined
        // by a removal is not looked at again: ".js.jsonon" leaves ".json" in the path.
        if (fileName.substr(at, kExtension.size()) == kExtension) {
            at += kExtension.size();
        } else {
            path += fileName[at++];
        }
    }
    return path;
}

// Looking up as many keys as there are entries also finds stray keys: N entries that include
// stage1..stageN have no room for another one. With stage1, stage2 and stage4 the count is 3, and
// the lookup of stage3 fails. An empty index has nothing to check and gives nullopt.
std::optional<std::string> FindIndexGap(const StageIndex& index) {
    const int levels = static_cast<int>(index.size());
    for (int level = 1; level <= levels; ++level) {
        const auto it = index.find(StageKey(level));
        if (it == index.end()) {
            return "the index has " + std::to_string(levels) + " entries but no \"" + StageKey(level) + "\"";
        }
        if (!IsSafeFileName(it->second)) {
            return "\"" + it->first + "\" names the file \"" + it->second + "\", which is not a plain file name";
        }
    }
    return std::nullopt;
}

}  // namespace Game
