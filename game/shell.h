#pragma once

namespace game {
class Game;

// The screens outside a running game; each builds its screen at once.
void mainMenu(Game& g);
void instruction(Game& g);
void runGame(Game& g);
void gameOverScreen(Game& g);

}  // namespace game
