#include "game/game_snapshot.h"

#include "game/game.h"
#include "game/score.h"
#include "kit/icon_counter.h"

namespace game {

GameSnapshot snapshotOf(const Game& g) {
  const auto& scene = g.scene;
  GameSnapshot s;
  s.screen = g.currentScreen();
  if (scene.livesCounter) s.lives = scene.livesCounter->get();
  // The score and the high score exist once a scene has put up their labels.
  if (scene.scoreLabel) {
    s.score = getScores(g).first;
    s.highScore = scene.highScore;
  }
  s.rocks = scene.asteroidSet.size();
  s.returnToMenu = g.flow.returnToMenu;

  const auto& ship = scene.ship;
  if (ship && ship->alive()) {
    const auto& img = *ship->image;
    ShipSnapshot sh;
    sh.x = img.x;
    sh.y = img.y;
    sh.rotation = img.rotation;
    if (const engine::Body* body = img.body(); body && body->valid()) {
      const engine::Vec2 v = body->velocity();
      sh.vx = v.x;
      sh.vy = v.y;
      sh.active = body->isActive();
    }
    sh.visible = img.isVisible;
    sh.rotateRate = ship->rotateRate;
    sh.thrustMagnitude = ship->thrustMagnitude;
    sh.firing = ship->firing.value_or(false);
    s.ship = sh;
  }
  return s;
}

}  // namespace game
