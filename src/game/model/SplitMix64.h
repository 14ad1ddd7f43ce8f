// splitmix64: a fixed, portable generator, so the same seed gives the same stages with any standard library.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Game {

// std:: distributions differ between standard libraries (the web build uses libc++); this never does.
class SplitMix64 {
  public:
    explicit SplitMix64(std::uint64_t seed) : _state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[i], items[Below(i + 1)]);
    }

  private:
    std::uint64_t _state;
};

}  // namespace Game
