// User ids: the stored one, else a fresh random GUID.
#include "analytics/controllers/AnalyticsUserId.h"

#include <stdexcept>

#include "platform/storage/Crypto.h"
#include "platform/storage/FileBackedPrefs.h"

namespace Korvo {

// Makes a version 4 GUID from 16 random bytes; AnalyticsUserId below falls back on it when no id
// is stored.
std::string NewGuidText() {
    std::optional<std::string> bytes = Engine::RandomBytes(16);
    if (!bytes) throw std::runtime_error("[Korvo] The random source failed; no user id");
    (*bytes)[6] = static_cast<char>((static_cast<unsigned char>((*bytes)[6]) & 0x0F) | 0x40);
    (*bytes)[8] = static_cast<char>((static_cast<unsigned char>((*bytes)[8]) & 0x3F) | 0x80);
    // The masks above fix digit 13 as 4 and digit 17 as 8, 9, a or b: 0xAB at index 6 becomes
    // 0x4B.
    const std::string hex = Engine::HexEncode(*bytes);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

std::string AnalyticsUserId() {
    // Having no current store counts as having no stored id, and an exception from NewGuidText
    // then reaches the caller.
    const Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current();
    if (prefs && prefs->HasKey(kSingularUserIdKey)) return prefs->GetString(kSingularUserIdKey);
    return NewGuidText();
}

}  // namespace Korvo
