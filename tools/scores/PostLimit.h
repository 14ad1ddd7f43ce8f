// How often one key (a player, an address) may post: a bucket per key that holds a minute's worth of
// posts and refills at the set rate, so a burst (a queue of offline solves sent at once) passes and a
// flood does not. Thread-safe.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Scores {

class PostLimit {
  public:
    using Clock = std::chrono::steady_clock;

    // `perMinute` 0 lets everything through.
    explicit PostLimit(int perMinute, std::size_t maxKeys = 100000) : _perMinute(perMinute), _maxKeys(maxKeys) {}

    // 0 when `key` may post now (the post is counted), else the whole seconds until it may.
    int Take(std::string_view key, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double posts = 0;  // posts left, at `at`
        Clock::time_point at;
    };
    double Refilled(const Bucket& bucket, Clock::time_point now) const;
    void ForgetFullBuckets(Clock::time_point now);

    const int _perMinute;
    const std::size_t _maxKeys;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
};

}  // namespace Scores
