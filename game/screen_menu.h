#pragma once
#include "engine/image_button.h"

namespace game {
class Game;

// Main menu handlers (mainMenu itself is declared in game/shell.h).
// The play button: on "ended" leaves the menu for the instructions.
bool origButtonEvent(Game& g, const engine::ButtonEvent& event);
// The music toggle: every event but "began" flips `toggle` and switches the music on or off.
bool manageSoundEvents(Game& g, const engine::ButtonEvent& event);

}  // namespace game
