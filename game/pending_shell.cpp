// Stand-ins until the application shell lands; its developer deletes this file.
#include "game/game.h"
#include "game/shell.h"

namespace game {
void Game::start() {}
void mainMenu(Game&) {}
void instruction(Game&) {}
void runGame(Game&) {}
void gameOverScreen(Game&) {}
void GameSprites::createSpriteStuff() {}
std::shared_ptr<engine::Sprite> GameSprites::make(engine::Engine&, engine::Group&,
                                                  const std::string&) const {
  return nullptr;
}
}  // namespace game
