// /health and /metrics of the score server.
#include "OpsRoutes.h"

#include <cstdio>

namespace Scores {
namespace {

// Keeps request counts and latencies in memory and answers the two operational paths from them and
// from the store. Record adds a request to the totals and RequestMetrics::Text renders them, both
// under one mutex, so a scrape sees no half-recorded request. RouteLabel narrows a path to a fixed
// set of labels, and AnswerOpsRequest picks the reply by path.
HttpResponse Text(int status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.6g", value);
    return text;
}

}  // namespace

// Files the request under the first bound not below its time: 0.003 s passes 0.0005, 0.001 and
// 0.0025 and lands at index 3 (0.005). A time equal to a bound stays in that bucket, as "le"
// requires; anything over 2.5 s ends at index 12, the +Inf slot.
void RequestMetrics::Record(const std::string& route, int status, double seconds) {
    std::size_t bucket = 0;
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
    std::lock_guard lock(_mutex);
    ++_counts[{route, status}];
    ++_histogram[bucket];
    _sum += seconds;
    ++_count;
}

std::string RequestMetrics::Text(std::size_t connections, const ScoreStore::Gauges& store) const {
    std::string out;
    out += "# HELP tileloop_http_requests_total Requests answered, by route and status.\n";
    out += "# TYPE tileloop_http_requests_total counter\n";
    std::lock_guard lock(_mutex);
    // The route goes into the label unescaped, so it must hold no quote, backslash or newline;
    // what RouteLabel returns meets that.
    for (const auto& [key, count] : _counts)
        out += "tileloop_http_requests_total{route=\"" + key.first + "\",status=\"" + std::to_string(key.second) +
               "\"} " + std::to_string(count) + "\n";
    out +=
        "# HELP tileloop_http_request_duration_seconds Time a worker took to answer a whole request (its wait "
        "in the queue left out).\n";
    out += "# TYPE tileloop_http_request_duration_seconds histogram\n";
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i < _histogram.size(); ++i) {
        // Record raises one bucket per request, but the format wants each bucket to include the
        // faster ones: 2, 3, 1 come out as 2, 5, 6. The +Inf line therefore equals _count.
        cumulative += _histogram[i];
        const std::string le = i < kBuckets.size() ? Number(kBuckets[i]) : "+Inf";
        out += "tileloop_http_request_duration_seconds_bucket{le=\"" + le + "\"} " + std::to_string(cumulative) + "\n";
    }
    out += "tileloop_http_request_duration_seconds_sum " + Number(_sum) + "\n";
    out += "tileloop_http_request_duration_seconds_count " + std::to_string(_count) + "\n";
    out += "# HELP tileloop_http_connections Client connections open now.\n";
    out += "# TYPE tileloop_http_connections gauge\n";
    out += "tileloop_http_connections " + std::to_string(connections) + "\n";
    out += "# HELP tileloop_store_pool_connections Database connections of the pool.\n";
    out += "# TYPE tileloop_store_pool_connections gauge\n";
    out += "tileloop_store_pool_connections " + std::to_string(store.poolSize) + "\n";
    out += "# HELP tileloop_store_pool_in_use Database connections leased by a request now.\n";
    out += "# TYPE tileloop_store_pool_in_use gauge\n";
    out += "tileloop_store_pool_in_use " + std::to_string(store.poolInUse) + "\n";
    // Without a log size the metric is left out, rather than reported as a misleading 0.
    if (store.logBytes) {
        out += "# HELP tileloop_sqlite_log_bytes Size of the SQLite write-ahead log.\n";
        out += "# TYPE tileloop_sqlite_log_bytes gauge\n";
        out += "tileloop_sqlite_log_bytes " + std::to_string(*store.logBytes) + "\n";
    }
    return out;
}

std::string RouteLabel(const std::string& path) {
    static const char* const known[] = {"/game/add_game",  "/game/add_player",
                                        "/game/add_score", "/game/delete_player",
                                        "/game/scores",    "/game/leaderboard",
                                        "/game/rank",      "/health",
                                        "/metrics",        "/",
                                        "/leaderboard"};
    for (const char* route : known)
        if (path == route) return path;
    return "other";
}

std::optional<HttpResponse> AnswerOpsRequest(ScoreStore& store, const RequestMetrics& metrics,
                                             const std::function<std::size_t()>& connections,
                                             const HttpRequest& request) {
    // The path is tested before the method, so a POST to another path goes back to the caller
    // instead of getting a 405.
    if (request.path != "/health" && request.path != "/metrics") return std::nullopt;
    if (request.method != "GET") return Text(405, "GET only");
    if (request.path == "/health") {
        bool healthy = false;
        // PostgresScoreStore throws from Healthy while the database is away and returns false when
        // the statement fails otherwise; both give the same 503.
        try {
            healthy = store.Healthy();
        } catch (...) {  // a store that reports an outage by throwing: still just "not now"
        }
        if (healthy) return Text(200, "ok");
        HttpResponse down = Text(503, "database unavailable");
        down.headers.emplace_back("Retry-After", "1");
        return down;
    }
    // Both readings are taken before metrics.Text locks its mutex, so waiting for the store does
    // not hold up Record.
    HttpResponse response = Text(200, metrics.Text(connections(), store.StoreGauges()));
    response.contentType = "text/plain; version=0.0.4; charset=utf-8";
    return response;
}

}  // namespace Scores
