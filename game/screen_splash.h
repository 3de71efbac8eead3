#pragma once

namespace game {
class Game;

// The start-up splash: the splash picture with the loading animation above it.
void showStartupSplash(Game& g);
// Schedules `endSplash`: 2000 ms with the splash on, else on the first timer tick.
void scheduleEndSplash(Game& g);
// Removes the splash picture and the loader, then opens the main menu.
void endSplash(Game& g);

}  // namespace game
