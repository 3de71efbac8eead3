#pragma once

namespace game {
class Game;

// The advert break between the game-over screen and the next game or the menu.
void showAdBreak(Game& g);
void adSplash(Game& g);

}  // namespace game
