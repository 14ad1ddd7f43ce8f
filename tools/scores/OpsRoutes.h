// What operators and load balancers ask the score server: GET "/health" (200 only while the database
// answers) and GET "/metrics" (Prometheus text format: requests by route and status, a latency
// histogram, connections, database pool in use, the SQLite log's size).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "HttpMessage.h"
#include "ScoreStore.h"

namespace Scores {

class RequestMetrics {
  public:
    // Upper bounds of the latency buckets, in seconds (then +Inf).
    static constexpr std::array<double, 12> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                     0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

    // One answered request; `route` is a known path or "other" (so outside paths cannot grow the table).
    void Record(const std::string& route, int status, double seconds);
    // The text of /metrics; `connections` is what the front holds now.
    std::string Text(std::size_t connections, const ScoreStore::Gauges& store) const;

  private:
    mutable std::mutex _mutex;
    std::map<std::pair<std::string, int>, std::uint64_t> _counts;  // under _mutex
    std::array<std::uint64_t, kBuckets.size() + 1> _histogram{};   // under _mutex; the last is +Inf
    double _sum = 0;                                               // under _mutex
    std::uint64_t _count = 0;                                      // under _mutex
};

// The label of a request's path in the metrics: the path of a route this server has, else "other".
std::string RouteLabel(const std::string& path);

// "/health" and "/metrics", or nullopt for other paths.
std::optional<HttpResponse> AnswerOpsRequest(ScoreStore& store, const RequestMetrics& metrics,
                                             const std::function<std::size_t()>& connections,
                                             const HttpRequest& request);

}  // namespace Scores
