#pragma once
#include <memory>
#include <vector>

#include "engine/display_types.h"
#include "engine/image_button.h"
#include "game/focus_ring.h"
#include "game/screen_flow.h"
#include "game/shown.h"

namespace game {
class Game;

// The instructions screen.
class InstructionsScreen : public ShownScreen {
 public:
  explicit InstructionsScreen(Game& g);
  // The play button: on "ended" beeps the countdown's "3" and starts the countdown.
  void playButtonEvent(const engine::ButtonEvent& event);
  // The home button: on "ended" goes back to the main menu.
  void homeButtonEvent(const engine::ButtonEvent& event);

  // Declared in the reverse of the order they go.
  Shown<engine::Image> background;
  // The controls of the keys or the pad, whichever was used last (none after a touch).
  std::vector<Shown<engine::Text>> keyHints;
  Shown<engine::Group> buttonGroup;
  Shown<engine::ImageButton> myButton4, myButton3;
  Shown<engine::Sprite> energyBall, large, meteor;
  // Play first, then home; Escape and B go home.
  FocusScope focus;
  ~InstructionsScreen() override;

 private:
  uint64_t hintWatch = 0;
  void addKeyHints();
  void goHome();
  Game& g_;
};

// Builds the instructions (the flow's opener).
std::unique_ptr<ShownScreen> instruction(Game& g);

}  // namespace game
