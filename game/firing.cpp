#include "game/firing.h"

#include "engine/audio.h"
#include "engine/display_types.h"
#include "engine/physics_world.h"
#include "game/channel_plan.h"
#include "game/game.h"
#include "game/object_kind.h"
#include "game/scene.h"
#include "game/vector_math.h"

namespace game {

void startFiring(GameScene& scene, const engine::TouchEvent& event) {
  auto ship = scene.ship;
  if (!ship) return;
  double t = event.time;
  if (ship->lastFireTime && t - *ship->lastFireTime < kFireGuardMs) return;
  ship->lastFireTime = t;
  // A press while the ship is hidden fires nothing, yet it still counts for the guard.
  if (!ship->alive() || !ship->image->isVisible) return;
  ship->firing = true;
  fireShot(scene);
}

void stopFiring(GameScene& scene, const engine::TouchEvent&) {
  auto ship = scene.ship;
  if (!ship) return;
  ship->firing = false;
  ship->lastFire.cancel();
  ship->lastFire = {};
}

void fireShot(GameScene& scene) {
  auto ship = scene.ship;
  if (!ship || !ship->alive() || !scene.content) return;
  if (!ship->firing) return;
  Game& g = scene.game;
  auto& eng = g.eng();
  auto& image = *ship->image;

  auto bullet = eng.addNaturalImage(*scene.content, "images/shot.png", image.x, image.y);
  bullet->rotation = image.rotation;
  bullet->setTag("myName", "aBullet");
  setKind(*bullet, ObjectKind::Bullet);
  eng.physics().addBody(bullet, {.radius = 2,
                                 .density = 1,
                                 .friction = 0,
                                 .bounce = 0,
                                 .isSensor = true,
                                 .filter = filters::bulletFilter,
                                 .linearDamping = 0});

  // The ship's speed is added along the nose, whichever way the ship drifts.
  Vec2 shipV = image.body() ? image.body()->velocity() : Vec2{};
  double speed = kBulletSpeed + vectorLength(shipV.x, shipV.y);
  Vec2 v = scaleVector(angleToVector(image.rotation), speed);
  if (auto* body = bullet->body()) body->setLinearVelocity(v.x, v.y);
  bullet->toBack();

  // A bullet lives as long as its run or its scene, whichever ends first.
  engine::DisplayWeak weakBullet = bullet;
  scene.later(kBulletLifeMs, [weakBullet] {
    if (auto b = weakBullet.lock(); b && b->alive()) b->removeSelf();
  });

  playCue(g, Cue::Fire);

  ship->lastFire = scene.later(kFireGuardMs, [&scene] { fireShot(scene); });
}

}  // namespace game
