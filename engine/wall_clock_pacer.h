#pragma once
#include <cstdint>

#include "engine/scheduler.h"

namespace engine {

// Maps a monotonic wall clock onto the engine's clock for a backend whose loop follows
// real time. After a stall (a debugger, a dragged window) the engine clock skips ahead
// rather than racing through everything it missed. Nothing here is tied to a platform.
class WallClockPacer {
 public:
  static constexpr Micros kMaxCatchUp = 250000;

  // wallUs: the wall clock now; engineUs: the engine clock now, which it is made to match.
  WallClockPacer(Micros wallUs, Micros engineUs) : offset_(engineUs - wallUs) {}

  // The engine time the loop should run to at wall time wallUs, given the engine clock now.
  Micros target(Micros wallUs, Micros engineNow) {
    Micros want = wallUs + offset_;
    if (want - engineNow > kMaxCatchUp) {
      offset_ -= (want - engineNow) - kMaxCatchUp;
      want = engineNow + kMaxCatchUp;
    }
    return want;
  }
  // The wall time at which the engine clock reaches engineUs.
  Micros wallAt(Micros engineUs) const { return engineUs - offset_; }

 private:
  Micros offset_;
};

}  // namespace engine
