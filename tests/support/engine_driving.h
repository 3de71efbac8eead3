#pragma once
// Driving a headless engine from a test: frames, taps and the call log.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace test_support {

// Runs up to and including the next frame (physics step and contact delivery).
inline void nextFrame(engine::Engine& eng) {
  engine::Micros k = eng.nowUs() / engine::Engine::kFrameUs + 1;
  eng.runUntil(k * engine::Engine::kFrameUs);
}

// A finger down and up at one point, `holdMs` apart (0: in the same instant).
inline void tap(engine::Engine& eng, double x, double y, int64_t id = 1, double holdMs = 50) {
  eng.touch(engine::TouchPhase::Began, id, x, y);
  if (holdMs > 0) eng.advance(holdMs);
  eng.touch(engine::TouchPhase::Ended, id, x, y);
}

// Recorded calls of that kind on that channel, from index `from` of the call log on.
inline size_t countCalls(engine::Engine& eng, const std::string& call, int channel,
                         size_t from = 0) {
  size_t n = 0;
  const auto all = eng.calls().all();
  for (size_t i = from; i < all.size(); ++i)
    if (all[i].call == call && all[i].args.value("channel", -1) == channel) ++n;
  return n;
}

}  // namespace test_support
