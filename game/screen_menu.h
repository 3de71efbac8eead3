#pragma once
#include <memory>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/image_button.h"
#include "game/focus_ring.h"
#include "game/menu_demo.h"
#include "game/screen_backdrop.h"
#include "game/screen_flow.h"
#include "game/shown.h"

namespace game {
class Game;

// The main menu, with the music toggle's `toggle` field (0 or 1).
class MenuScreen : public ShownScreen {
 public:
  explicit MenuScreen(Game& g);
  // The play button: on "ended" leaves the menu for the instructions.
  void origButtonEvent(const engine::ButtonEvent& event);
  // The music toggle: every event but "began" flips `toggle` and switches the music on or off.
  void manageSoundEvents(const engine::ButtonEvent& event);
  // The trophy: on "ended" opens the table of best games.
  void scoresButtonEvent(const engine::ButtonEvent& event);
  // The gear: on "ended" opens the settings over the menu.
  void openSettingsEvent(const engine::ButtonEvent& event);

  int toggle = 0;
  // Declared in the reverse of the order they go.
  engine::ScopedTransition titleFade;
  Shown<engine::Group> buttonGroup;
  Shown<engine::ImageButton> settingsButton, scoresButton, playButton, myButton;
  ScreenBackdrop effect;
  Shown<engine::Image> badge, title, background;
  // Plays the demo after a spell without input.
  std::unique_ptr<MenuDemo> demo;
  // Play first, then the music toggle (and whatever else the menu offers).
  FocusScope focus;

 private:
  Game& g_;
};

// Builds the main menu (the flow's opener).
std::unique_ptr<ShownScreen> mainMenu(Game& g);

}  // namespace game
