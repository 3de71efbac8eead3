#pragma once
// Small deterministic random generator (splitmix64). Every asset seeds its own
// generator, so the output does not depend on job order or thread count.

#include <cstdint>
#include <initializer_list>

namespace assetgen {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, 1).
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  // Uniform whole number in [lo, hi].
  int rangeInt(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
  }
  // Uniform in [-1, 1).
  double signedUnit() { return uniform() * 2.0 - 1.0; }
  bool chance(double p) { return uniform() < p; }

 private:
  uint64_t state_;
};

// Stateless hash of integers to [0, 1), for lattice noise and per-item variation.
inline double hashUnit(int64_t a, int64_t b = 0, int64_t c = 0, uint64_t seed = 0) {
  uint64_t h = seed ^ 0x243F6A8885A308D3ull;
  for (int64_t v : {a, b, c}) {
    h ^= static_cast<uint64_t>(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
  }
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace assetgen
