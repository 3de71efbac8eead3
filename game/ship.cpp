#include "game/ship.h"

#include "engine/audio.h"
#include "engine/display_types.h"
#include "engine/physics_world.h"
#include "game/channel_plan.h"
#include "game/game.h"
#include "game/object_kind.h"
#include "game/scene.h"
#include "game/vector_math.h"

namespace game {

std::shared_ptr<Ship> createShip(GameScene& scene, double x, double y, double size) {
  Game& g = scene.game;
  auto& eng = g.eng();
  auto& content = *scene.content;
  auto ship = std::make_shared<Ship>();

  auto image = eng.addImage(content, "images/ship.png", size, size);
  image->setTag("myName", "ship");
  setKind(*image, ObjectKind::Ship);
  image->isVisible = true;
  image->x = x;
  image->y = y;
  image->rotation = 0;
  eng.physics().addBody(image, {.radius = size / 2 - 4,
                                .density = 1,
                                .friction = 0,
                                .bounce = 0,
                                .isSensor = true,
                                .filter = filters::shipFilter,
                                .linearDamping = 0.5});
  ship->image = image;

  // The flame sits behind the tail of a ship that points up, drawn over the ship.
  ship->tailOffset = image->height() - 8;
  double tailY = y + ship->tailOffset;
  auto flame = g.gameSprites.make(eng, content, "thrust");
  flame->setTag("myName", "thrust");
  setKind(*flame, ObjectKind::Flame);
  flame->x = x;
  flame->y = tailY;
  eng.physics().addBody(flame, {.radius = 1,
                                .density = 0.001,
                                .friction = 0,
                                .bounce = 0,
                                .isSensor = true,
                                .filter = filters::thrustFilter});
  ship->thrust = flame;

  // The weld is made with the ship upright so the flame's offset lies along its tail.
  double rotation = image->rotation;
  image->rotation = 0;
  ship->thrustJoint = eng.physics().newWeldJoint(image, flame, image->x, image->y + size - 8);
  image->rotation = rotation;

  flame->play();
  flame->isVisible = false;

  ship->rotateRate = 0;
  ship->thrustMagnitude = 0;

  // The tick belongs to the ship, and the scene stops it when it ends.
  Ship* s = ship.get();
  ship->mytimer = eng.timer().every(
      kShipTickMs, [&scene, s] { shipTick(scene, *s); }, 0);
  return ship;
}

void shipTick(GameScene& scene, Ship& ship) {
  if (!ship.alive()) return;
  Game& g = scene.game;
  auto& image = *ship.image;
  auto& audio = g.eng().audio();
  auto* flame = ship.thrust.get();

  if (ship.rotateRate != 0) image.rotation += ship.rotateRate;
  keepFlameWithShip(ship);

  if (ship.thrustMagnitude != 0) {
    playCue(g, Cue::Thrust);
    Vec2 force = scaleVector(angleToVector(image.rotation), ship.thrustMagnitude);
    if (flame) flame->isVisible = true;
    // Applied at the centre of the round body, so the push gives no spin.
    if (auto* body = image.body()) body->applyForce(force.x, force.y, image.x, image.y);
  } else {
    if (flame) flame->isVisible = false;
    audio.stop(channel::kThrust);
  }

  // A hidden ship keeps turning and being pushed, but shows no flame and makes no sound.
  if (!image.isVisible) {
    if (flame) flame->isVisible = false;
    audio.stop(channel::kThrust);
  }
}

// The weld alone is not enough: a turn made by the tick reaches the flame only with the next
// physics step, so between them the flame stood a tick behind a turning ship; and while the
// ship's body is switched off after a hit the weld holds nothing, so the flame drifted on
// across the field and was pulled back when the ship came back.
void keepFlameWithShip(Ship& ship) {
  if (!ship.alive() || !ship.thrust || !ship.thrust->alive()) return;
  auto& image = *ship.image;
  auto& flame = *ship.thrust;
  Vec2 nose = angleToVector(image.rotation);
  flame.x = image.x - nose.x * ship.tailOffset;
  flame.y = image.y - nose.y * ship.tailOffset;
  flame.rotation = image.rotation;
  auto* shipBody = image.body();
  auto* flameBody = flame.body();
  if (!shipBody || !flameBody) return;
  Vec2 v = shipBody->velocity();
  flameBody->setLinearVelocity(v.x, v.y);
  if (flameBody->isActive() != shipBody->isActive()) flameBody->setActive(shipBody->isActive());
}

void onHorizSnap(GameScene& scene, const engine::RuntimeEvent& event) {
  auto& ship = scene.ship;
  if (!ship) return;
  std::string state = event.text("state");
  std::string direction = event.text("direction");
  double percent = event.number("percent");
  if (state == "on" && direction == "left")
    ship->rotateRate = -kMaxRotateRate * percent / 100;
  else if (state == "on" && direction == "right")
    ship->rotateRate = kMaxRotateRate * percent / 100;
  else
    ship->rotateRate = 0;
}

void startThrust(GameScene& scene, const engine::TouchEvent&) {
  if (scene.ship) scene.ship->setThrustMagnitude(kThrustForce);
}

void stopThrust(GameScene& scene, const engine::TouchEvent&) {
  if (scene.ship) scene.ship->setThrustMagnitude(0);
}

}  // namespace game
