#pragma once
#include <cstdint>
#include <random>

namespace game {

// The game's one random generator. Waves, meteors and energy balls reseed it from the clock
// in whole seconds, so the same seed always gives the same draws.
class Random {
 public:
  void seed(int64_t s) {
    gen_.seed(static_cast<uint32_t>(s));
    seed_ = s;
    draws_ = 0;
  }
  // A whole number from lo to hi, both included.
  int range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint32_t span = static_cast<uint32_t>(hi - lo) + 1;
    ++draws_;
    return lo + static_cast<int>(gen_() % span);
  }

  // Where the generator stands: its last seed and the draws since, enough to put it back.
  int64_t lastSeed() const { return seed_; }
  uint64_t drawsSinceSeed() const { return draws_; }
  void restore(int64_t s, uint64_t draws) {
    seed(s);
    gen_.discard(draws);
    draws_ = draws;
  }

 private:
  std::mt19937 gen_{0};
  int64_t seed_ = 0;
  uint64_t draws_ = 0;
};

}  // namespace game
