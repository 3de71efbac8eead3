#pragma once
#include <cstddef>
#include <optional>

#include "game/screen_flow.h"

namespace game {
class Game;

// The player's ship as the game sees it at one moment.
struct ShipSnapshot {
  double x = 0, y = 0, rotation = 0;
  double vx = 0, vy = 0;  // its body's velocity (0 without a body)
  bool visible = false;
  bool active = false;  // its body takes part in the physics
  double rotateRate = 0, thrustMagnitude = 0;
  bool firing = false;
};

// The game's own state at one moment, for traces and checks from outside.
struct GameSnapshot {
  Screen screen = Screen::None;
  std::optional<int> lives;                // once a scene has been built
  std::optional<double> score, highScore;  // once a scene has been built
  size_t rocks = 0;
  bool returnToMenu = false;
  std::optional<ShipSnapshot> ship;  // while a live ship exists
};

GameSnapshot snapshotOf(const Game& g);

}  // namespace game
