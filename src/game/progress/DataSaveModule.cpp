// Writing and strictly reading the progress record's JSON form.
#include "game/progress/DataSaveModule.h"

#include <optional>

#include "platform/json/Json.h"

namespace Game {
namespace {

// The record nests one level ("levelMax"); nothing deeper is a record.
constexpr int kRecordMaxDepth = 4;

std::string Missing(std::string_view member) {
    return "member \"" + std::string(member) + "\" is missing or has the wrong type";
}

}  // namespace

// SaveData hashes and encodes the one string it gets from here, so the digest and the stored
// record describe the same bytes.
std::string DataSaveModule::ToJson() const {
    Engine::Json record = Engine::Json::object();
    record["openGameCount"] = openGameCount;
    // Both masked halves are stored, not the plain level. Level 5 under offset 7 is written as
    // offset 7 and value 12, so the same level can give different text from one construction to
    // the next.
    record["levelMax"] = {{"offset", levelMax.offset()}, {"value", levelMax.value()}};
    record["isSoundOn"] = isSoundOn;
    record["isMusicOn"] = isMusicOn;
    record["date"] = date;
    record["todayDate"] = todayDate;
    record["numBlockInDayCount"] = numBlockInDayCount;
    return record.dump();
}

ParseResult<DataSaveModule> DataSaveModule::FromJson(std::string_view text, std::vector<std::string_view>* defaulted) {
    using Result = ParseResult<DataSaveModule>;
    std::string error;
    const std::optional<Engine::Json> document = Engine::ParseJson(text, &error, kRecordMaxDepth);
    if (!document) return Result::Fail("not JSON: " + error);
    if (!document->is_object()) return Result::Fail("the record is not a JSON object");

    // Filled locally and returned only at the end, so a failure part-way hands the caller no
    // half-read record.
    DataSaveModule record;
    const std::optional<int> openGameCount = Engine::ReadJsonInt(*document, "openGameCount");
    if (!openGameCount) return Result::Fail(Missing("openGameCount"));
    record.openGameCount = *openGameCount;

    const Engine::Json* levelMax = Engine::JsonMember(*document, "levelMax");
    // An absent "levelMax" leaves both halves empty, so it fails with the same message as an
    // object that lacks one half.
    const std::optional<int> offset = levelMax ? Engine::ReadJsonInt(*levelMax, "offset") : std::nullopt;
    const std::optional<int> value = levelMax ? Engine::ReadJsonInt(*levelMax, "value") : std::nullopt;
    if (!offset || !value) return Result::Fail(Missing("levelMax"));
    // The stored pair is kept as it is. Building from the plain level would draw a new offset.
    record.levelMax = SafeInt::FromStored(*offset, *value);

    for (const auto& [key, target] :
         {std::pair{"isSoundOn", &record.isSoundOn}, std::pair{"isMusicOn", &record.isMusicOn}}) {
        const std::optional<bool> flag = Engine::ReadJsonBool(*document, key);
        if (!flag) return Result::Fail(Missing(key));
        *target = *flag;
    }
    for (const auto& [key, target] : {std::pair{"date", &record.date}, std::pair{"todayDate", &record.todayDate},
                                      std::pair{"numBlockInDayCount", &record.numBlockInDayCount}}) {
        // Presence is tested before type: an absent member keeps 0, while one that is present with
        // the wrong type refuses the whole record.
        if (!Engine::JsonMember(*document, key)) {
            // The views point at the string literals above, so they stay valid after the document
            // is gone. Names may already have been added when a later member fails, so the list
            // has meaning only on success.
            if (defaulted) defaulted->push_back(key);
            continue;
        }
        const std::optional<std::int64_t> ticks = Engine::ReadJsonInt64(*document, key);
        if (!ticks) return Result::Fail(Missing(key));
        *target = *ticks;
    }
    return Result::Ok(record);
}

}  // namespace Game
