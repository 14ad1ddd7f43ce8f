// Typed value access, the JSON file form and the load order file → backup → empty.
#include "platform/storage/PrefsStore.h"

#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"

#include <cmath>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace Engine {
namespace fs = std::filesystem;
namespace {

// Reads the file form straight into Values: one pass and one map insert per key. (A parsed document that
// keeps member order looks each new key up in a list, which made large files quadratic to load.)
class ValuesReader final : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit ValuesReader(PrefsStore::Values& values) : _values(values) {}

    bool null() override { return Skip(); }
    bool boolean(bool value) override { return Take(value); }
    // The parser reports non-negative integers through number_unsigned, so this one sees the
    // negatives: -2147483648 is kept, -2147483649 is skipped.
    bool number_integer(number_integer_t value) override {
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
                   ? Take(static_cast<int>(value))
                   : Skip();
    }
    bool number_unsigned(number_unsigned_t value) override {
        return value <= static_cast<number_unsigned_t>(std::numeric_limits<int>::max()) ? Take(static_cast<int>(value))
                                                                                        : Skip();
    }
    // The range is checked on the double because converting one beyond float's range is undefined:
    // 1e39 is skipped, 0.5 is kept.
    bool number_float(number_float_t value, const string_t&) override {
        return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()
                   ? Take(static_cast<float>(value))
                   : Skip();
    }
    bool string(string_t& value) override { return Take(std::move(value)); }
    bool binary(binary_t&) override { return Skip(); }

    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (_depth == 0) return Fail("not a JSON object");
        return Open();
    }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        // Names inside a nested member are ignored. In {"a":{"b":1}}, "a" is marked unusable when
        // its object opens at depth 1, and both "b" and its 1 pass by at depth 2.
        if (_depth == 1) _key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        return Fail(e.what());
    }

    bool complete() const { return _sawObject && _error.empty(); }
    const std::string& error() const { return _error; }
    const std::vector<std::string>& skipped() const { return _skipped; }

  private:
    // Only members of the top-level object hold values; anything deeper belongs to an unusable member.
    template <class T>
    bool Take(T value) {
        if (_depth == 0) return Fail("not a JSON object");
        // The parser calls key() before each member's value, so the name can be moved out here. A
        // repeated key keeps its last usable value.
        if (_depth == 1) _values.insert_or_assign(std::move(_key), PrefsStore::Value(std::move(value)));
        return true;
    }
    bool Skip() {
        if (_depth == 0) return Fail("not a JSON object");
        if (_depth == 1) Unusable();
        return true;
    }
    // Both tests use the depth before the increment: at 0 this is the top-level object itself, at
    // 1 a container standing where a value belongs. That member is skipped, yet its contents are
    // still parsed, so a syntax error inside it fails the whole file.
    bool Open() {
        if (_depth == 0) _sawObject = true;
        if (_depth == 1) Unusable();
        if (++_depth > kJsonMaxDepth) return Fail("nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels");
        return true;
    }
    bool Close() {
        --_depth;
        return true;
    }
    void Unusable() {
        // Copied, not moved, because the erase below still needs the name. For {"a":1,"a":null}
        // the first value is stored, then removed here, and "a" ends up absent.
        _skipped.push_back(_key);
        _values.erase(_key);  // the later member wins, as it does for usable values
    }
    // Returning false stops the parser. The first reason is kept, so a later one cannot hide the
    // cause.
    bool Fail(std::string why) {
        if (_error.empty()) _error = std::move(why);
        return false;
    }

    PrefsStore::Values& _values;
    std::string _key;
    int _depth = 0;
    bool _sawObject = false;
    std::string _error;
    std::vector<std::string> _skipped;
};

}  // namespace

// Starts with no values and touches no file; the derived store calls LoadWithBackup from its own
// constructor, since only it knows the decoder.
PrefsStore::PrefsStore(fs::path path, std::string storeName)
    : _path(std::move(path)), _storeName(std::move(storeName)) {}

// The value is copied while the lock is held, so no reference into the map escapes to a caller
// while another thread changes it. get_if does not convert: after SetInt("x", 1), GetFloat("x",
// 0.5f) gives 0.5.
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
    // The map's transparent comparison lets find take the string_view directly; erasing through
    // the iterator avoids building a std::string. An absent key changes nothing.
    if (const auto it = _values.find(key); it != _values.end()) _values.erase(it);
}

void PrefsStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    _values.clear();
}

std::string PrefsStore::ValuesToJsonText(const Values& values) {
    // Values is sorted, and so is a plain nlohmann object: the file lists keys in the same order, and each
    // insert is a tree insert rather than a search through a list.
    nlohmann::json json = nlohmann::json::object();
    // A float is widened to double and written with enough digits to come back unchanged: 0.1f
    // becomes 0.10000000149011612, which narrows to the same float on load. The fraction also
    // keeps it from reloading as an int.
    for (const auto& entry : values)
        std::visit([&json, &entry](const auto& v) { json.emplace(entry.first, v); }, entry.second);
    // Strings are meant to be text; invalid UTF-8 is replaced rather than failing the whole write.
    return json.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
}

// Parses into a local map, so a file that breaks halfway yields nullopt and not the keys read so
// far. Unusable members alone do not fail it; they are logged once the whole text has parsed.
std::optional<PrefsStore::Values> PrefsStore::ValuesFromJsonText(std::string_view text, std::string* error) {
    Values values;
    ValuesReader reader(values);
    const bool parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
    if (parsed && reader.complete()) {
        for (const std::string& key : reader.skipped())
            Log::Warning("Prefs: skipped key \"" + Log::Escape(key) + "\" with an unusable value");
        return values;
    }
    if (error) *error = reader.error().empty() ? std::string("not a JSON object") : reader.error();
    return std::nullopt;
}

// Tells three failures apart: a missing file returns quietly, an unreadable one turns the store
// read-only, and one that was read but not understood sets failed. The caller shares one failed
// flag across both copies, so it is only ever set here, never cleared.
std::optional<PrefsStore::Values> PrefsStore::LoadCopy(const fs::path& file, const Decoder& decode, bool& failed) {
    const AtomicFile::ReadResult read = AtomicFile::TryRead(file);
    if (read.missing) return std::nullopt;
    if (!read.bytes) {
        MakeReadOnly("cannot read " + file.string() + " (" + read.error + ")");
        return std::nullopt;
    }
    // Stands in the log when the decoder fails without giving a reason.
    std::string error = "unusable content";
    std::optional<Values> values;
    if (const std::optional<std::string> text = decode(*read.bytes, &error)) values = ValuesFromJsonText(*text, &error);
    if (values) return values;
    failed = true;
    // In a read-only run nothing on disk changes, the damaged copy included.
    const std::optional<fs::path> aside = readOnly() ? std::nullopt : AtomicFile::MoveAside(file);
    Log::Error(_storeName + ": cannot load " + file.string() + ": " + error +
               (aside ? "; moved aside to " + aside->string() : std::string()));
    return std::nullopt;
}

void PrefsStore::LoadWithBackup(const Decoder& decode) {
    bool failed = false;
    std::optional<Values> values = LoadCopy(_path, decode, failed);
    if (!values) {
        const fs::path backup = AtomicFile::BackupPath(_path);
        // The backup is tried even when the main file could not be read. Its values then serve
        // this run, but the store stays read-only.
        values = LoadCopy(backup, decode, failed);
        if (values) Log::Warning(_storeName + ": loaded the backup " + backup.string());
    }
    // On a first run neither file exists and failed stays false, so starting empty is not logged
    // as an error. A read-only store has already logged its reason.
    if (!values && failed && !readOnly())
        Log::Error(_storeName + ": no usable copy of " + _path.string() + "; starting empty");
    // Reading and decoding ran on a local map, so the lock covers only the replacement.
    std::lock_guard lock(_mutex);
    _values = values ? std::move(*values) : Values();
}

void PrefsStore::MakeReadOnly(const std::string& why) {
    // The exchange lets only the first caller log. Neither mutex is taken, so this may be called
    // from an encoder while WriteFile holds _writeMutex.
    if (_readOnly.exchange(true)) return;
    Log::Error(_storeName + ": " + why + "; nothing is saved this run");
}

bool PrefsStore::WriteFile(const Encoder& encode) {
    if (readOnly()) {
        // Warns on the first refused write only, so repeated saves do not fill the log.
        if (!_warnedReadOnly.exchange(true))
            Log::Warning(_storeName + ": " + _path.string() + " not saved: the store is read-only this run");
        return false;
    }
    // Held from the snapshot to the end of the disk write; released in between, two saves could
    // reach the disk in the wrong order.
    std::lock_guard writeLock(_writeMutex);
    std::string text;
    {
        // Released before encoding and disk access, so getters and setters wait only while the
        // text is built.
        std::lock_guard lock(_mutex);
        text = ValuesToJsonText(_values);
    }
    const std::optional<std::string> bytes = encode(std::move(text));
    // A cancelled encode short-circuits here, and the file is not touched.
    return bytes && AtomicFile::Write(_path, *bytes);
}

}  // namespace Engine
