#pragma once
#include "engine/image_button.h"

namespace game {
class Game;

// Instructions handlers (instruction itself is declared in game/shell.h).
// The play button: on "ended" beeps the countdown's "3" and starts the countdown.
bool playButtonEvent(Game& g, const engine::ButtonEvent& event);
// The home button: on "ended" goes back to the main menu.
bool homeButtonEvent(Game& g, const engine::ButtonEvent& event);

}  // namespace game
