#include "game/firing.h"

#include "game/channel_plan.h"
#include "engine/audio.h"
#include "engine/display_types.h"
#include "engine/physics_world.h"
#include "game/game.h"
#include "game/vector_math.h"

namespace game {

bool startFiring(Game& g, const engine::TouchEvent& event) {
  auto ship = g.scene.ship;
  if (!ship) return true;
  double t = event.time;
  if (ship->lastFireTime && t - *ship->lastFireTime < kFireGuardMs) return true;
  ship->lastFireTime = t;
  // A press while the ship is hidden fires nothing, yet it still counts for the guard.
  if (!ship->alive() || !ship->image->isVisible) return true;
  ship->firing = true;
  fireShot(g);
  return true;
}

bool stopFiring(Game& g, const engine::TouchEvent&) {
  auto ship = g.scene.ship;
  if (!ship) return true;
  ship->firing = false;
  ship->lastFire.cancel();
  ship->lastFire = {};
  return true;
}

void fireShot(Game& g) {
  auto ship = g.scene.ship;
  if (!ship || !ship->alive() || !g.scene.content) return;
  if (ship->firing != true) return;
  auto& eng = g.eng();
  auto& image = *ship->image;

  auto bullet = eng.addNaturalImage(*g.scene.content, "images/shot.png", image.x, image.y);
  bullet->rotation = image.rotation;
  bullet->setTag("myName", "aBullet");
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

  engine::DisplayWeak weakBullet = bullet;
  eng.timer().after(kBulletLifeMs, [weakBullet] {
    if (auto b = weakBullet.lock(); b && b->alive()) b->removeSelf();
  });

  playCue(g, Cue::Fire);

  ship->lastFire = eng.timer().after(kFireGuardMs, [&g] { fireShot(g); });
}

}  // namespace game
