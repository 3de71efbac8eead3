#pragma once
#include <cstdint>
#include <random>

namespace game {

// The game's one random generator. Waves, meteors and energy balls reseed it from the clock
// in whole seconds, so the same seed always gives the same draws.
class Random {
 public:
  void seed(int64_t s) { gen_.seed(static_cast<uint32_t>(s)); }
  // A whole number from lo to hi, both included.
  int range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint32_t span = static_cast<uint32_t>(hi - lo) + 1;
    return lo + static_cast<int>(gen_() % span);
  }

 private:
  std::mt19937 gen_{0};
};

}  // namespace game
