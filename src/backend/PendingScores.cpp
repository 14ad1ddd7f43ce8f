// The bounded list of unsent scores and its stored form.
#include "backend/PendingScores.h"

#include "platform/json/Json.h"

namespace Korvo {

PendingScores PendingScores::FromText(std::string_view text, std::string* error) {
    PendingScores pending;
    if (text.empty()) return pending;
    std::string parseError;
    const std::optional<Engine::Json> json = Engine::ParseJson(text, &parseError);
    if (!json || !json->is_array()) {
        if (error) *error = json ? "not a JSON array" : "not JSON (" + parseError + ")";
        return pending;
    }
    for (const Engine::Json& entry : *json) {
        if (!entry.is_array() || (entry.size() != 3 && entry.size() != 5)) continue;
        const std::optional<int> level = Engine::JsonToInt(entry[0]);
        const std::optional<int> score = Engine::JsonToInt(entry[1]);
        const std::optional<int> stars = Engine::JsonToInt(entry[2]);
        if (!level || !score || !stars) continue;
        PendingScore kept{*level, *score, *stars};
        if (entry.size() == 5) {
            const std::optional<int> hints = Engine::JsonToInt(entry[4]);
            // The size is checked through a reference, before the text is copied. A bad shifts or
            // hints field drops the whole entry, score included, instead of keeping it as a score
            // without shifts.
            if (!entry[3].is_string() || entry[3].get_ref<const std::string&>().size() > kMaxPendingShiftBytes ||
                !hints || *hints < 0)
                continue;
            kept.shifts = entry[3].get<std::string>();
            kept.hints = *hints;
        }
        // Going through Add applies the bound to stored text too: of 205 valid entries the last
        // 200 remain.
        pending.Add(kept);
    }
    return pending;
}

std::string PendingScores::ToText() const {
    Engine::Json list = Engine::Json::array();
    for (const PendingScore& s : _scores) {
        // Presence decides the form, not content: an empty shifts text is still written with five
        // fields and reads back as present. Without shifts, hints are not written and read back as
        // 0.
        if (s.shifts)
            list.push_back({s.level, s.score, s.stars, *s.shifts, s.hints});
        else
            list.push_back({s.level, s.score, s.stars});
    }
    return list.dump();
}

void PendingScores::Add(const PendingScore& score) {
    _scores.push_back(score);
    while (_scores.size() > kMaxPendingScores) _scores.pop_front();
}

// Does nothing on an empty list, unlike oldest(), which needs at least one score.
void PendingScores::DropOldest() {
    if (!_scores.empty()) _scores.pop_front();
}

}  // namespace Korvo
