/*
 * Takes a snapshot of the work an engine still holds, one count from each source, and prints it on
 * one line. The counts are plain copies, so snapshots taken at different times can be compared.
 */
#include "engine/pending_work.h"

#include "engine/engine.h"
#include "engine/physics_world.h"

namespace engine {

PendingWork pendingWork(Engine& engine) {
  return {.timers = engine.timer().pendingCount(),
          .transitions = engine.transition().runningCount(),
          .frameListeners = engine.runtime().enterFrameCount(),
          .runtimeListeners = engine.runtime().listenerCount(),
          .bodies = engine.physics().bodyCount()};
}

std::ostream& operator<<(std::ostream& out, const PendingWork& w) {
  return out << "{timers " << w.timers << ", transitions " << w.transitions << ", frame listeners "
             << w.frameListeners << ", runtime listeners " << w.runtimeListeners << ", bodies "
             << w.bodies << "}";
}

}  // namespace engine
