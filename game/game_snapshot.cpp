#include "game/game_snapshot.h"

#include "game/game.h"
#include "game/scene.h"
#include "game/score.h"
#include "kit/icon_counter.h"

namespace game {

GameSnapshot snapshotOf(const Game& g) {
  const GameScene* scene = g.scene();
  GameSnapshot s;
  s.screen = g.currentScreen();
  // Between games the counters show what the last scene left.
  if (scene && scene->livesCounter)
    s.lives = scene->livesCounter->get();
  else
    s.lives = g.record.livesLeft;
  // The score and the high score exist once a scene has put up their labels.
  if (g.record.scoreShown) {
    s.score = getScores(g).first;
    s.highScore = g.record.highScore;
  }
  s.rocks = scene ? scene->asteroidSet.size() : 0;
  s.returnToMenu = g.flow.returnToMenu;

  if (!scene) return s;
  const auto& ship = scene->ship;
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
    sh.firing = ship->firing;
    s.ship = sh;
  }
  return s;
}

}  // namespace game
