// The player's saved progress record and its compact JSON form (the text the save digest covers).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/ParseResult.h"
#include "game/progress/SafeInt.h"

namespace Game {

// Members in this order make the stored JSON; the digest in GameManager covers that exact text,
// so the order and the names must not change.
struct DataSaveModule {
    std::int32_t openGameCount = 0;
    SafeInt levelMax;
    bool isSoundOn = true;
    bool isMusicOn = true;
    std::int64_t date = 0;                // first start, in ticks
    std::int64_t todayDate = 0;           // last save, in ticks
    std::int64_t numBlockInDayCount = 0;  // todayDate + levelMax at the last save: a second copy of levelMax

    // {"openGameCount":0,"levelMax":{"offset":..,"value":..},"isSoundOn":true,...} without white space.
    std::string ToJson() const;
    // A JSON object holding every member with its type; other members are ignored. Never throws.
    // "date", "todayDate" and "numBlockInDayCount" came later: a record without one of them keeps
    // its first-start value 0, and its name is appended to `defaulted` when given.
    static ParseResult<DataSaveModule> FromJson(std::string_view text,
                                                std::vector<std::string_view>* defaulted = nullptr);
};

}  // namespace Game
