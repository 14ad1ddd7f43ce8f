// Typed key-value map shared by both preference stores: access, JSON file form, loading with backup fallback.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// Each key holds one value of one type; a Set of another type replaces it, and a Get of another type
// answers the default. All members may be called from any thread.
class PrefsStore {
  public:
    using Value = std::variant<int, float, bool, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& path() const { return _path; }

    // File form: one JSON object, key → value; ints as JSON integers, floats always with a fraction or
    // exponent (nlohmann writes 2.0f as 2.0), bools, strings. Stays in step with ValuesFromJsonText.
    static std::string ValuesToJsonText(const Values& values);
    // Entries of an unknown or out-of-range type are skipped with a warning; anything but a JSON object
    // fails with *error set.
    static std::optional<Values> ValuesFromJsonText(std::string_view text, std::string* error);

    // Turns file bytes into JSON text (the file-backed store decrypts here); nullopt with *error set on failure.
    using Decoder = std::function<std::optional<std::string>(std::string_view bytes, std::string* error)>;

  protected:
    PrefsStore(std::filesystem::path path, std::string storeName);
    ~PrefsStore() = default;

    void SetBool(std::string_view key, bool value);
    bool GetBool(std::string_view key, bool defaultValue = false) const;

    // Replaces the values with the file's, else its backup's, else none. A copy that was read but cannot
    // be decoded is logged and moved aside, so the next write cannot turn it into the backup. A copy that
    // is there but cannot be read (permissions, I/O, not a regular file) is left alone and makes the
    // store read-only for this run, so nothing is written over data it never saw.
    void LoadWithBackup(const Decoder& decode);
    // Keeps every later write from reaching the disk this run; logs why once.
    void MakeReadOnly(const std::string& why);
    bool readOnly() const { return _readOnly.load(); }
    // Writes the current values, in file form and passed through encode, with AtomicFile. Writes are
    // serialised and each takes its snapshot inside, so an older snapshot never lands after a newer one.
    // encode returns nullopt to cancel (it logs why); the result is then false.
    using Encoder = std::function<std::optional<std::string>(std::string jsonText)>;
    bool WriteFile(const Encoder& encode);
    const std::string& storeName() const { return _storeName; }

  private:
    template <typename T>
    T Get(std::string_view key, T defaultValue) const;
    void Set(std::string_view key, Value value);
    std::optional<Values> LoadCopy(const std::filesystem::path& file, const Decoder& decode, bool& failed);

    const std::filesystem::path _path;
    const std::string _storeName;
    mutable std::mutex _mutex;  // guards _values
    Values _values;
    std::mutex _writeMutex;  // one write at a time; taken before _mutex
    std::atomic<bool> _readOnly{false};
    std::atomic<bool> _warnedReadOnly{false};
};

}  // namespace Engine
