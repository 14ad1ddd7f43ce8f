// Token buckets per key.
#include "PostLimit.h"

#include <algorithm>
#include <cmath>

namespace Scores {

double PostLimit::Refilled(const Bucket& bucket, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - bucket.at).count();
    return std::min<double>(_perMinute, bucket.posts + std::max(0.0, seconds) * _perMinute / 60.0);
}

void PostLimit::ForgetFullBuckets(Clock::time_point now) {
    // A full bucket is the same as none; what is left are keys that posted within the last minute.
    std::erase_if(_buckets, [&](const auto& entry) { return Refilled(entry.second, now) >= _perMinute; });
}

int PostLimit::Take(std::string_view key, Clock::time_point now) {
    if (_perMinute <= 0) return 0;
    std::lock_guard lock(_mutex);
    auto found = _buckets.find(std::string(key));
    if (found == _buckets.end()) {
        if (_buckets.size() >= _maxKeys) ForgetFullBuckets(now);
        // Still full: more keys posted within a minute than it may hold. Memory stays bounded; the
        // limits start over.
        if (_buckets.size() >= _maxKeys) _buckets.clear();
        found = _buckets.emplace(std::string(key), Bucket{static_cast<double>(_perMinute), now}).first;
    }
    Bucket& bucket = found->second;
    bucket.posts = Refilled(bucket, now);
    bucket.at = now;
    if (bucket.posts >= 1) {
        bucket.posts -= 1;
        return 0;
    }
    return std::max(1, static_cast<int>(std::ceil((1 - bucket.posts) * 60.0 / _perMinute)));
}

}  // namespace Scores
