#pragma once
#include <memory>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "game/screen_flow.h"
#include "game/shown.h"

namespace game {
class Game;

// The start-up splash: the splash picture with the loading animation above it.
class SplashScreen : public ShownScreen {
 public:
  explicit SplashScreen(Game& g);
  // Schedules `endSplash`: 2000 ms with the splash on, else on the first timer tick. The
  // start-up asks for it once its other steps are done.
  void scheduleEndSplash();
  // Ends the splash and opens the main menu.
  void endSplash();

  // Declared in the reverse of the order they go.
  engine::ScopedTimer endTimer;
  Shown<engine::Sprite> loader;
  Shown<engine::Image> splash;

 private:
  Game& g_;
};

// Builds the splash (the flow's opener).
std::unique_ptr<ShownScreen> showStartupSplash(Game& g);

}  // namespace game
