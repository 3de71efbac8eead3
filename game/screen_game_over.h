#pragma once
#include <memory>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/image_button.h"
#include "game/focus_ring.h"
#include "game/initials_entry.h"
#include "game/screen_backdrop.h"
#include "game/screen_flow.h"
#include "game/shown.h"

namespace game {
class Game;

// The caption's blink: starts 1000 ms after the screen is built, 300 ms a fade, without end.
inline constexpr double kBlinkDelayMs = 1000;
inline constexpr double kBlinkFadeMs = 300;

// The game-over screen with its title fade, caption fade and the caption's endless blink.
class GameOverScreen : public ShownScreen {
 public:
  explicit GameOverScreen(Game& g);
  // The game's entry in the table, if it made one, keeps the initials shown as the screen goes.
  ~GameOverScreen() override;
  // Play again: on "ended" leaves for the advert break, which then starts a countdown.
  void playButtonEvent1(const engine::ButtonEvent& event);
  // Home: on "ended" leaves for the advert break, which then opens the main menu.
  void homeButtonEvent1(const engine::ButtonEvent& event);

  // Declared in the reverse of the order they go.
  engine::ScopedTransition titleFade, captionFade, blinkFade;
  engine::ScopedTimer blinkTimer;
  ScreenBackdrop effect;
  Shown<engine::Image> caption, background, badge, title;
  // The score of the game just played, and "NEW BEST" or the best to beat.
  Shown<engine::Group> scorePanel;
  // On the score panel when the game entered the table of best games: its initials.
  std::unique_ptr<InitialsEntry> initials;
  Shown<engine::Group> buttonGroup;
  Shown<engine::ImageButton> myButton7, myButton6, myButton5;
  // Play again first, then home and exit; Escape and B go home.
  FocusScope focus;

 private:
  void addScorePanel();
  void blinkOnce();
  Game& g_;
};

// Builds the game-over screen (the flow's opener).
std::unique_ptr<ShownScreen> gameOverScreen(Game& g);

}  // namespace game
