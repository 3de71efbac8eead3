#pragma once
#include <memory>

#include "engine/engine.h"

namespace game {

// What the screens outside a running game hold: the flag `returnToMenu` and the objects,
// fades and timers of the screen that is up (each screen's locals).
struct ShellState {
  bool returnToMenu = false;
  // Filled in by the screens.
};

}  // namespace game
