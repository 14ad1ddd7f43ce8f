// Choosing a store from --db, and what both stores share.
#include "ScoreStore.h"

#include <chrono>
#include <cstdlib>
#include <regex>

#include "PostgresScoreStore.h"
#include "SqliteScoreStore.h"

namespace Scores {

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& location, int poolSize, std::string& error) {
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0)
        return PostgresScoreStore::Open(location, poolSize, error);
    const std::string file = location.rfind("sqlite:", 0) == 0 ? location.substr(7) : location;
    if (file.empty()) {
        error = "no database file named";
        return nullptr;
    }
    return SqliteScoreStore::Open(file, error);
}

std::string RedactedStoreName(const std::string& location) {
    // "scheme://user:password@host" and "?password=..." (or "&password=...") lose the password.
    static const std::regex userPassword(R"(^([a-z]+://[^:/@?]*):[^@/?]*@)");
    static const std::regex passwordParam(R"(([?&]password=)[^&]*)", std::regex::icase);
    std::string out = std::regex_replace(location, userPassword, "$1:***@");
    return std::regex_replace(out, passwordParam, "$1***");
}

std::optional<long long> ParsePlayerRow(const std::string& id) {
    if (id.empty() || id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::strtoll(id.c_str(), nullptr, 10);
}

std::int64_t ScoreTimeNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace Scores
