// Typed value access, the JSON file form and the load order file → backup → empty.
#include "platform/storage/PrefsStore.h"

#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"

#include <system_error>
#include <utility>

namespace Engine {
namespace fs = std::filesystem;
namespace {

std::optional<PrefsStore::Value> ValueFromJson(const Json& json) {
    if (json.is_number_integer()) {
        if (const std::optional<int> v = JsonToInt(json)) return PrefsStore::Value(*v);
        return std::nullopt;
    }
    if (json.is_number_float()) {
        if (const std::optional<float> v = JsonToFloat(json)) return PrefsStore::Value(*v);
        return std::nullopt;
    }
    if (json.is_boolean()) return PrefsStore::Value(json.get<bool>());
    if (json.is_string()) return PrefsStore::Value(json.get<std::string>());
    return std::nullopt;
}

}  // namespace

PrefsStore::PrefsStore(fs::path path, std::string storeName)
    : _path(std::move(path)), _storeName(std::move(storeName)) {}

template <typename T>
T PrefsStore::Get(std::string_view key, T defaultValue) const {
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

void PrefsStore::Set(std::string_view key, Value value) {
    std::lock_guard lock(_mutex);
    _values.insert_or_assign(std::string(key), std::move(value));
}

void PrefsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Get<std::string>(key, std::string(defaultValue));
}
void PrefsStore::SetInt(std::string_view key, int value) { Set(key, value); }
int PrefsStore::GetInt(std::string_view key, int defaultValue) const { return Get<int>(key, defaultValue); }
void PrefsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
float PrefsStore::GetFloat(std::string_view key, float defaultValue) const { return Get<float>(key, defaultValue); }
void PrefsStore::SetBool(std::string_view key, bool value) { Set(key, value); }
bool PrefsStore::GetBool(std::string_view key, bool defaultValue) const { return Get<bool>(key, defaultValue); }

bool PrefsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    return _values.find(key) != _values.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    if (const auto it = _values.find(key); it != _values.end()) _values.erase(it);
}

void PrefsStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    _values.clear();
}

std::string PrefsStore::ValuesToJsonText(const Values& values) {
    Json json = Json::object();
    for (const auto& entry : values)
        std::visit([&json, &entry](const auto& v) { json[entry.first] = v; }, entry.second);
    // Strings are meant to be text; invalid UTF-8 is replaced rather than failing the whole write.
    return json.dump(1, '\t', false, Json::error_handler_t::replace);
}

std::optional<PrefsStore::Values> PrefsStore::ValuesFromJsonText(std::string_view text, std::string* error) {
    std::optional<Json> json = ParseJson(text, error);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, member] : json->items()) {
        if (std::optional<Value> value = ValueFromJson(member))
            values.insert_or_assign(key, std::move(*value));
        else
            Log::Warning("Prefs: skipped key \"" + Log::Escape(key) + "\" with an unusable value");
    }
    return values;
}

std::optional<PrefsStore::Values> PrefsStore::LoadCopy(const fs::path& file, const Decoder& decode,
                                                       bool& failed) const {
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    std::string error = "unreadable";
    std::optional<Values> values;
    if (const std::optional<std::string> bytes = AtomicFile::Read(file)) {
        if (const std::optional<std::string> text = decode(*bytes, &error)) values = ValuesFromJsonText(*text, &error);
    }
    if (values) return values;
    failed = true;
    const std::optional<fs::path> aside = AtomicFile::MoveAside(file);
    Log::Error(_storeName + ": cannot load " + file.string() + ": " + error +
               (aside ? "; moved aside to " + aside->string() : std::string()));
    return std::nullopt;
}

void PrefsStore::LoadWithBackup(const Decoder& decode) {
    bool failed = false;
    std::optional<Values> values = LoadCopy(_path, decode, failed);
    if (!values) {
        const fs::path backup = AtomicFile::BackupPath(_path);
        values = LoadCopy(backup, decode, failed);
        if (values) Log::Warning(_storeName + ": loaded the backup " + backup.string());
    }
    if (!values && failed) Log::Error(_storeName + ": no usable copy of " + _path.string() + "; starting empty");
    std::lock_guard lock(_mutex);
    _values = values ? std::move(*values) : Values();
}

bool PrefsStore::WriteFile(const Encoder& encode) {
    std::lock_guard writeLock(_writeMutex);
    std::string text;
    {
        std::lock_guard lock(_mutex);
        text = ValuesToJsonText(_values);
    }
    const std::optional<std::string> bytes = encode(std::move(text));
    return bytes && AtomicFile::Write(_path, *bytes);
}

}  // namespace Engine
