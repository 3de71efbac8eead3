#pragma once
#include "engine/engine.h"

namespace game {

// The full-edition promotion, the advert break and the rate-and-exit prompt.
struct BetweenState {
  // Filled in by the between-game screens.
};

}  // namespace game
