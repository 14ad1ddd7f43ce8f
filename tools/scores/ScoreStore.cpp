// Choosing a store from --db, and what both stores share.
#include "ScoreStore.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <regex>

#include "PostgresScoreStore.h"
#include "SqliteScoreStore.h"

namespace Scores {

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& location, int poolSize, std::string& error,
                                           std::int64_t sqliteLogLimit) {
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0)
        return PostgresScoreStore::Open(location, poolSize, error);
    const std::string file = location.rfind("sqlite:", 0) == 0 ? location.substr(7) : location;
    if (file.empty()) {
        error = "no database file named";
        return nullptr;
    }
    return SqliteScoreStore::Open(file, sqliteLogLimit, error);
}

std::string RedactedStoreName(const std::string& location) {
    // "scheme://user:password@host" and "?password=..." (or "&password=...") lose the password.
    static const std::regex userPassword(R"(^([a-z]+://[^:/@?]*):[^@/?]*@)");
    static const std::regex passwordParam(R"(([?&]password=)[^&]*)", std::regex::icase);
    std::string out = std::regex_replace(location, userPassword, "$1:***@");
    return std::regex_replace(out, passwordParam, "$1***");
}

std::optional<std::string> NewPlayerId() {
    constexpr std::size_t kBytes = 20;  // 160 bits: 32 characters of 5 bits
    unsigned char bits[kBytes];
    for (std::size_t got = 0; got < kBytes;) {
        const ssize_t n = getrandom(bits + got, kBytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz234567";
    std::string id;
    id.reserve(kBytes * 8 / 5);
    unsigned buffer = 0;
    int held = 0;
    for (const unsigned char byte : bits) {
        buffer = (buffer << 8) | byte;
        held += 8;
        while (held >= 5) {
            held -= 5;
            id.push_back(kAlphabet[(buffer >> held) & 31]);
        }
    }
    return id;
}

PlayerIdHash Sha256(std::string_view text) {
    PlayerIdHash hash{};
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), hash.data(), &size, EVP_sha256(), nullptr);
    return hash;
}

std::optional<PlayerIdHash> HashOfPlayerId(const std::string& id) {
    // New ids are base32, old ones decimal; the client's own first offer (a GUID) and anything else
    // cannot name a player, and costs no lookup.
    if (id.empty() || id.size() > 64 || id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
        return std::nullopt;
    return Sha256(id);
}

std::int64_t ScoreTimeNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace Scores
