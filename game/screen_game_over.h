#pragma once
#include "engine/image_button.h"

namespace game {
class Game;

// Game-over handlers (gameOverScreen itself is declared in game/shell.h).
// Play again: on "ended" leaves for the advert break, which then starts a countdown.
bool playButtonEvent1(Game& g, const engine::ButtonEvent& event);
// Home: on "ended" leaves for the advert break, which then opens the main menu.
bool homeButtonEvent1(Game& g, const engine::ButtonEvent& event);

// The caption's blink: starts 1000 ms after the screen is built, 300 ms a fade, without end.
inline constexpr double kBlinkDelayMs = 1000;
inline constexpr double kBlinkFadeMs = 300;

}  // namespace game
