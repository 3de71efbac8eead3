#pragma once
#include <cstddef>
#include <ostream>

namespace engine {
class Engine;

// The work an engine still holds for its users: what would go on if nobody touched it again.
struct PendingWork {
  size_t timers = 0;            // still to fire (repeating ones included)
  size_t transitions = 0;       // still running or waiting for their delay
  size_t frameListeners = 0;    // per-frame listeners
  size_t runtimeListeners = 0;  // listeners of named runtime events
  size_t bodies = 0;            // physics bodies in the world

  bool operator==(const PendingWork&) const = default;
};

PendingWork pendingWork(Engine& engine);

std::ostream& operator<<(std::ostream& out, const PendingWork& work);

}  // namespace engine
