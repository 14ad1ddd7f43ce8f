// File-backed preference store: explicit flush, plain or sealed file, per-install key file.
#include "platform/storage/FileBackedPrefs.h"

#include "platform/log/Log.h"
#include "platform/registry/Services.h"
#include "platform/storage/AtomicFile.h"

#include <algorithm>
#include <system_error>

namespace Engine {
namespace fs = std::filesystem;
namespace {

// Stays in step with the layout described in FileBackedPrefs.h.
constexpr std::string_view kMagic = "TLPS";
constexpr char kFormatVersion = 1;
// Four magic bytes plus the version byte; the three constants must change together.
constexpr std::size_t kHeaderSize = 5;

std::string Header() { return std::string(kMagic) + kFormatVersion; }

std::string_view Trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// The base is built first, because ReadKeyFile uses path() and may call MakeReadOnly. Loading
// waits for the body, when _key is set, since decoding needs it. A key passed in means the key
// file is not read here.
FileBackedPrefs::FileBackedPrefs(fs::path file, std::optional<AesKey> key)
    : PrefsStore(std::move(file), "FileBackedPrefs"), _key(key ? key : ReadKeyFile()) {
    LoadWithBackup([this](std::string_view bytes, std::string* error) { return DecodeFile(bytes, _key, error); });
}

fs::path FileBackedPrefs::keyFilePath() const {
    fs::path out = path();
    out += ".key";
    return out;
}

std::optional<AesKey> FileBackedPrefs::ParseKey(std::string_view text) {
    text = Trimmed(text);
    // Length picks the encoding: 32 bytes are 64 hexadecimal digits or 44 Base64 characters.
    // Base64 text of 64 characters would hold at least 46 bytes, so it could never be a valid key
    // anyway.
    std::optional<std::string> bytes = text.size() == 64 ? HexDecode(text) : Base64Decode(text);
    if (!bytes || bytes->size() != AesKey().size()) return std::nullopt;
    AesKey key;
    std::copy(bytes->begin(), bytes->end(), key.begin());
    return key;
}

std::optional<std::string> FileBackedPrefs::DecodeFile(std::string_view bytes, const std::optional<AesKey>& key,
                                                       std::string* error) {
    // Anything without the magic, an empty file included, is taken as plain text and returned
    // unchanged, even when a key is present.
    if (!bytes.starts_with(kMagic)) return std::string(bytes);
    const auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() < kHeaderSize) return fail("truncated header");
    if (bytes[kMagic.size()] != kFormatVersion)
        return fail("unsupported format version " + std::to_string(static_cast<unsigned char>(bytes[kMagic.size()])));
    if (!key) return fail("protected file and no key");
    // The header goes in as associated data, so a changed header byte fails the tag check just as
    // changed ciphertext does.
    std::optional<std::string> text = AesGcmOpen(*key, bytes.substr(kHeaderSize), bytes.substr(0, kHeaderSize));
    if (!text) return fail("authentication failed");
    return text;
}

std::optional<std::string> FileBackedPrefs::SealFile(std::string_view jsonText, const AesKey& key) {
    const std::string header = Header();
    std::optional<std::string> sealed = AesGcmSeal(key, jsonText, header);
    if (!sealed) return std::nullopt;
    return header + *sealed;
}

std::optional<AesKey> FileBackedPrefs::ReadKeyFile() {
    const AtomicFile::ReadResult text = AtomicFile::TryRead(keyFilePath(), 1024);
    if (!text.bytes) {
        // Without the key a sealed file would read as damaged and be set aside, and a new key would replace it.
        if (!text.missing) MakeReadOnly("cannot read the key file " + keyFilePath().string());
        return std::nullopt;
    }
    std::optional<AesKey> key = ParseKey(*text.bytes);
    if (!key) Log::Error("FileBackedPrefs: key file " + keyFilePath().string() + " does not hold a key");
    return key;
}

// Makes a key only when none is loaded. _key is set after the key file is written, so a failed
// write yields nullopt and nothing gets sealed under a key that exists in memory alone.
std::optional<AesKey> FileBackedPrefs::KeyForWriting() {
    if (_key) return _key;
    std::error_code ec;
    // Setting it aside keeps the old content under another name.
    if (fs::exists(keyFilePath(), ec)) AtomicFile::MoveAside(keyFilePath());  // unusable, see ReadKeyFile
    const std::optional<std::string> bytes = RandomBytes(AesKey().size());
    if (!bytes || !AtomicFile::Write(keyFilePath(), HexEncode(*bytes))) return std::nullopt;
    Log::Info("FileBackedPrefs: created the key file " + keyFilePath().string());
    _key = ParseKey(HexEncode(*bytes));
    return _key;
}

// WriteFile hands over the JSON text and gets back the bytes to store, or nullopt when sealing
// fails. Falling back to plain text there would expose protected data. A key file is created at
// the earliest on a protected flush.
bool FileBackedPrefs::Flush() {
    return WriteFile([this](std::string jsonText) -> std::optional<std::string> {
        if (!isProtected()) return jsonText;
        const std::optional<AesKey> key = KeyForWriting();
        std::optional<std::string> sealed = key ? SealFile(jsonText, *key) : std::nullopt;
        if (!sealed) Log::Error("FileBackedPrefs: cannot seal " + path().string() + "; not written");
        return sealed;
    });
}

FileBackedPrefs* FileBackedPrefs::Current() { return Services::Current().korvoPrefs; }

}  // namespace Engine
