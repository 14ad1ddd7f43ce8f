// The file-backed preference store: keys in memory, written to its file only on Flush(), optionally sealed.
#pragma once

#include "platform/storage/Crypto.h"
#include "platform/storage/PrefsStore.h"

#include <atomic>

namespace Engine {

// Plain mode writes the same JSON object as PlayerPrefs. Protected mode writes
//   magic "TLPS" (4 bytes) + format version (1 byte) + AES-256-GCM nonce (12) + ciphertext + tag (16),
// with magic and version authenticated as associated data; every flush uses a fresh nonce. Reading
// tells the two forms apart by the magic, whatever the current mode. Every flush keeps the previous
// file as "<name>.bak"; a file that is damaged or fails authentication is logged and moved aside, then
// the backup is tried, then the store starts empty. A store file or key file that cannot be read at all
// keeps the store read-only for the run, so progress it could not see is never written over.
//
// The key is the one given at construction (from the settings record), else a random per-install key
// kept in "<name>.key" next to the store (created on first protected flush, mode 0600). Neither is a
// secret from someone who holds the device or the app: a key that ships with the app can be read out
// of it, and the key file sits beside the data. Protected mode therefore detects edits of the file
// (tamper-evidence); it does not keep the values secret.
class FileBackedPrefs final : public PrefsStore {
  public:
    explicit FileBackedPrefs(std::filesystem::path file, std::optional<AesKey> key = std::nullopt);

    using PrefsStore::GetBool;
    using PrefsStore::SetBool;

    // Applies from the next Flush(); what is on disk now stays readable either way.
    void SetProtected(bool on) { _protected.store(on); }
    bool isProtected() const { return _protected.load(); }

    // Writes every key to the file; false (logged) when nothing was written.
    bool Flush();

    std::filesystem::path keyFilePath() const;

    // A key as written in the settings: 64 hexadecimal digits or Base64 of 32 bytes.
    static std::optional<AesKey> ParseKey(std::string_view text);
    // File bytes to JSON text: plain JSON passes through; a sealed file needs key and must authenticate.
    static std::optional<std::string> DecodeFile(std::string_view bytes, const std::optional<AesKey>& key,
                                                 std::string* error);
    static std::optional<std::string> SealFile(std::string_view jsonText, const AesKey& key);

    // The store the app (or a test fixture) has installed; nullptr when none. Callers do nothing without one.
    static FileBackedPrefs* Current();

  private:
    std::optional<AesKey> ReadKeyFile();    // an unreadable key file makes the store read-only
    std::optional<AesKey> KeyForWriting();  // runs inside WriteFile, one at a time

    std::optional<AesKey> _key;
    std::atomic<bool> _protected{false};
};

}  // namespace Engine
