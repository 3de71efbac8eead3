#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/image_button.h"
#include "game/screen_backdrop.h"
#include "game/screen_flow.h"

namespace game {

// The start-up splash and its loading animation.
struct SplashLocals {
  std::shared_ptr<engine::Image> splash;
  std::shared_ptr<engine::Sprite> loader;
  engine::ScopedTimer endTimer;
};

// The main menu, with the music toggle's `toggle` field (0 or 1).
struct MenuLocals {
  std::shared_ptr<engine::Image> background, title, badge;
  engine::ScopedTransition titleFade;
  ScreenBackdrop effect;
  std::shared_ptr<engine::Group> buttonGroup;
  std::shared_ptr<engine::ImageButton> myButton, playButton;
  int toggle = 0;
};

// The instructions screen.
struct InstructionLocals {
  std::shared_ptr<engine::Image> background;
  std::shared_ptr<engine::Sprite> energyBall, meteor, large;
  std::shared_ptr<engine::Group> buttonGroup;
  std::shared_ptr<engine::ImageButton> myButton3, myButton4;
  std::vector<std::shared_ptr<engine::Text>> keyHints;  // where there is a keyboard
};

// The 3-2-1-"Play!" countdown: its backdrop, its text and its five one-shot timers.
struct CountdownLocals {
  std::shared_ptr<engine::Image> background;
  std::shared_ptr<engine::Text> text;
  std::array<engine::ScopedTimer, 5> timers;
};

// The game-over screen with its title fade, caption fade and the caption's endless blink.
struct GameOverLocals {
  std::shared_ptr<engine::Image> background, title, badge, caption;
  engine::ScopedTransition titleFade, captionFade, blinkFade;
  engine::ScopedTimer blinkTimer;
  ScreenBackdrop effect;
  std::shared_ptr<engine::Group> buttonGroup;
  std::shared_ptr<engine::ImageButton> myButton5, myButton6, myButton7;
  // The score of the game just played, and "NEW BEST" or the best to beat.
  std::shared_ptr<engine::Group> scorePanel;
};

// What the screens outside a running game hold: the flag `returnToMenu` and the objects,
// fades and timers of the screen that is up (each screen's locals). A screen's locals are
// filled while it is up and emptied when it is left; emptying them cancels every fade and
// timer the screen started, so a screen's teardown lists only the objects it removes.
struct ShellState {
  Screen current = Screen::None;  // the screen opened last
  bool returnToMenu = false;
  SplashLocals splash;
  MenuLocals menu;
  InstructionLocals instructions;
  CountdownLocals countdown;
  GameOverLocals gameOver;
};

}  // namespace game
