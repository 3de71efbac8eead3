#pragma once

namespace game {
class Game;
class GameScene;

// The player's pause in the game scene. Pausing stops the game's clock and shows the
// "PAUSED" overlay; going on runs a 3-2-1 on the app clock first. An interruption of the app
// (focus lost, hidden, background) during the scene pauses it the same way, so the game
// waits for the player when they come back.
void pauseGame(Game& g);
void resumeGame(Game& g);
// P, Escape, the pad's Start: pauses, goes on from the pause, or stops the 3-2-1.
void togglePause(Game& g);
// The small pause button in the scene's top bar.
void createPauseButton(GameScene& scene);
// The scene is going: no overlay, no hold on the clock.
void leavePause(Game& g);
// Listens for the app's interruptions.
void watchInterruptions(Game& g);

}  // namespace game
