#pragma once
#include <array>
#include <memory>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "game/screen_flow.h"
#include "game/shown.h"

namespace game {
class Game;

// The countdown's moments, in ms after runGame: "2", "1", "Play!", then the text goes and
// the game scene is built.
inline constexpr double kCountdownTwoMs = 1000;
inline constexpr double kCountdownOneMs = 2000;
inline constexpr double kCountdownPlayMs = 3000;
inline constexpr double kCountdownEndMs = 3500;

// The 3-2-1-"Play!" countdown: its backdrop, its text and its five one-shot timers.
class CountdownScreen : public ShownScreen {
 public:
  explicit CountdownScreen(Game& g);

  // Declared in the reverse of the order they go.
  std::array<engine::ScopedTimer, 5> timers;
  Shown<engine::Image> background;
  Shown<engine::Text> text;

 private:
  void showNumber(const char* value);
  void countdownPlay();
  Game& g_;
};

// Reads the saved record and builds the countdown (the flow's opener).
std::unique_ptr<ShownScreen> runGame(Game& g);

}  // namespace game
