// Stand-ins until the game scene lands; its developer deletes this file.
#include "game/asteroid.h"
#include "game/game.h"
#include "game/scene.h"
#include "game/score.h"
#include "game/ship.h"

namespace game {
void displayGroup(Game&, engine::Group&) {}
void destroyScene(Game&) {}
void loadSavedRecord(Game&) {}
std::pair<double, double> getScores(Game&) { return {0, 0}; }
void setScore(Game&, double) {}
std::shared_ptr<Ship> createShip(Game&, double, double, double) { return nullptr; }
std::shared_ptr<Asteroid> createAsteroid(Game&, double, double, const std::string&) {
  return nullptr;
}
void Asteroid::cleanup() {}
void WrapField::cleanup() {}
}  // namespace game
