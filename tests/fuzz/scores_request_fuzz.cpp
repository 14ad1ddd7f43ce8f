// Feeds arbitrary bytes to the score server's request path as a connection would: the request reader
// (in pieces whose size the first byte picks), then each complete request through the routes over an
// in-memory store behind the read cache, then the reply writer. Never a crash, and the reader takes the
// same requests whether the bytes come at once or a few at a time, so a split read can never frame a
// request differently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CachingScoreStore.h"
#include "HttpMessage.h"
#include "OpsRoutes.h"
#include "PostLimit.h"
#include "ScoreRoutes.h"
#include "SolveCheck.h"

namespace {

// Just enough of a store for every route to reach its answer: one player, "1".
class MemoryStore final : public Scores::ScoreStore {
  public:
    Outcome AddGame(const std::string&, const std::string&) override { return Outcome::Done; }
    std::optional<std::string> AddPlayer(const std::string&, const std::string& id, const std::optional<std::string>&,
                                         const std::optional<std::string>&, bool) override {
        return id.empty() ? std::string("1") : id;
    }
    Outcome AddScore(const std::string&, const std::string& id, int level, int score, int stars,
                     const ScoreMarks&) override {
        if (id != "1") return Outcome::UnknownPlayer;
        auto& best = _best[level];
        best.level = level;
        best.score = std::max(best.score, score);
        best.stars = std::max(best.stars, stars);
        return Outcome::Done;
    }
    Outcome DeletePlayer(const std::string&, const std::string& id) override {
        return id == "1" ? Outcome::Done : Outcome::UnknownPlayer;
    }
    std::optional<std::vector<LevelScore>> PlayerScores(const std::string&, const std::string& id) override {
        if (id != "1") return std::nullopt;
        std::vector<LevelScore> all;
        for (const auto& [level, s] : _best) all.push_back(s);
        return all;
    }
    std::optional<std::vector<BoardRow>> Leaderboard(const std::string&, int level, int) override {
        const auto found = _best.find(level);
        if (found == _best.end()) return std::vector<BoardRow>{};
        return std::vector<BoardRow>{{1, "a\xff name", found->second.score, found->second.stars}};
    }
    PlayerRank Rank(const std::string&, int level, const std::string& id) override {
        PlayerRank rank{Outcome::Done, std::nullopt};
        if (id == "1" && _best.count(level)) rank.row = BoardRow{1, "n", _best[level].score, _best[level].stars};
        return rank;
    }

    bool Healthy() override { return true; }
    Gauges StoreGauges() override { return {}; }

  private:
    std::map<int, LevelScore> _best;
};

struct Framed {
    Scores::ParsedRequest::State state;
    std::size_t consumed;
    std::string method, path;
    std::vector<std::pair<std::string, std::string>> params;
    int status;
    bool operator==(const Framed&) const = default;
};

// The routes' other collaborators: the shipped stages for replays, and no post limits.
struct Judges {
    Judges() {
        std::string error;
        std::vector<std::string> problems;
        solves = Scores::SolveCheck::Open(TILELOOP_SOURCE_ASSETS, {}, error, problems);
        if (!solves) std::abort();
    }
    std::unique_ptr<Scores::SolveCheck> solves;
    Scores::PostLimit perPlayer{0};
    Scores::PostLimit perAddress{0};
};

Judges& SharedJudges() {
    static Judges judges;
    return judges;
}

// Every request the bytes hold, read with pieces of `step` bytes (0: all at once).
std::vector<Framed> ReadAll(std::string_view bytes, std::size_t step, Scores::ScoreStore* store) {
    std::vector<Framed> out;
    Scores::RequestReader reader;
    std::size_t start = 0;
    std::size_t have = step == 0 ? bytes.size() : std::min(bytes.size(), step);
    while (start < bytes.size() && out.size() < 64) {
        const std::string_view buffer = bytes.substr(start, have - start);
        const Scores::ParsedRequest parsed = reader.Read(buffer);
        if (parsed.state == Scores::ParsedRequest::State::NeedMore) {
            if (have == bytes.size()) break;
            have = std::min(bytes.size(), have + step);
            continue;
        }
        if (parsed.state == Scores::ParsedRequest::State::Bad) {
            if (parsed.error.status < 400 || parsed.error.status > 505) std::abort();
            out.push_back({parsed.state, 0, "", "", {}, parsed.error.status});
            break;  // the connection closes
        }
        if (parsed.consumed == 0 || parsed.consumed > buffer.size()) std::abort();
        const Scores::HttpRequest& request = parsed.request;
        if (request.path.empty() || request.path.front() != '/') std::abort();
        int status = 0;
        if (store) {
            static const Scores::RequestMetrics metrics;
            auto answer = Scores::AnswerOpsRequest(
                *store, metrics, [] { return std::size_t{1}; }, request);
            Judges& judges = SharedJudges();
            const Scores::ScoreServices services{*store, *judges.solves, judges.perPlayer, judges.perAddress};
            if (!answer) answer = Scores::AnswerScoreRequest(services, request);
            if (answer) {
                status = answer->status;
                const std::string reply = Scores::SerializeResponse(*answer, request.keepAlive, parsed.head);
                if (reply.rfind("HTTP/1.1 ", 0) != 0) std::abort();
            }
        }
        out.push_back({parsed.state, parsed.consumed, request.method, request.path, request.params, status});
        start += parsed.consumed;
        have = std::max(have, start);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t step = 1 + data[0] % 17;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    Scores::CachingScoreStore store(std::make_unique<MemoryStore>(), std::chrono::seconds(1));
    const std::vector<Framed> whole = ReadAll(bytes, 0, &store);
    const std::vector<Framed> pieces = ReadAll(bytes, step, nullptr);
    if (whole.size() != pieces.size()) std::abort();
    for (std::size_t i = 0; i < whole.size(); ++i) {
        Framed a = whole[i];
        a.status = pieces[i].status;  // the routes ran only on the first read
        if (!(a == pieces[i])) std::abort();
    }
    return 0;
}
