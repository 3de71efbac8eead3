#pragma once

namespace game {
class Game;

// The full-edition promotion splash after a lost game.
void loadAd(Game& g);
void destroyAd(Game& g);

}  // namespace game
