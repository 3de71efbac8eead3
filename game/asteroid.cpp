#include "game/asteroid.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/physics_world.h"
#include "game/game.h"
#include "game/score.h"
#include "game/ship_hit.h"
#include "game/vector_math.h"

namespace game {

namespace {

constexpr AsteroidClass kLarge{"large", 60, 20, Cue::LargeRockExplosion, "medium"};
constexpr AsteroidClass kMedium{"medium", 35, 50, Cue::MediumRockExplosion, "small"};
constexpr AsteroidClass kSmall{"small", 20, 100, Cue::SmallRockExplosion, nullptr};

// Removal of a shot rock and of its bullet waits this long, outside the contact callback.
constexpr double kRemovalDelayMs = 1;
// The fragments of a split rock appear this long after the hit.
constexpr double kSplitDelayMs = 10;

void removeFromSet(Game& g, const Asteroid* rock) {
  auto& set = g.scene.asteroidSet;
  set.erase(std::remove_if(set.begin(), set.end(),
                           [rock](const std::shared_ptr<Asteroid>& a) { return a.get() == rock; }),
            set.end());
}

// Deactivates the object's body and removes the object, if it is still alive.
void deactivateAndRemove(const engine::DisplayWeak& weak) {
  auto obj = weak.lock();
  if (!obj || !obj->alive()) return;
  if (auto* body = obj->body()) body->setActive(false);
  obj->removeSelf();
}

void makeFragment(Game& g, const char* type, double x, double y, double speed) {
  auto rock = createAsteroid(g, x, y, type);
  int angle = g.rng.range(0, 359);
  Vec2 v = scaleVector(angleToVector(angle), speed);
  // A rock shot while it reached only just into the field can leave fragments wholly outside
  // it. One heading in comes in by itself; one heading away would never begin or end a
  // contact and drift off for good, so it comes in across the opposite edge instead, as if it
  // had just left.
  auto& field = g.scene.wrapField;
  if (field && !field->reaches(x, y, asteroidClass(type).size / 2))
    field->bringIn(*rock->sprite, v.x, v.y, asteroidClass(type).size / 2);
  if (auto* body = rock->sprite->body()) body->setLinearVelocity(v.x, v.y);
  g.scene.asteroidSet.push_back(rock);
}

void bulletHit(Game& g, const std::shared_ptr<Asteroid>& rock, engine::DisplayObject& bullet) {
  // A rock is destroyed once: a second bullet that reaches it before its removal passes on.
  if (rock->shot) return;
  rock->shot = true;
  auto& eng = g.eng();
  auto& sprite = *rock->sprite;
  sprite.isVisible = false;

  engine::DisplayWeak weakBullet = bullet.weak_from_this();
  engine::DisplayWeak weakSprite = rock->sprite;
  std::weak_ptr<Asteroid> weakRock = rock;
  const Asteroid* key = rock.get();
  eng.timer().after(kRemovalDelayMs, [&g, weakBullet, weakSprite, key] {
    deactivateAndRemove(weakBullet);
    deactivateAndRemove(weakSprite);
    removeFromSet(g, key);
  });

  const AsteroidClass& cls = asteroidClass(rock->myType);
  auto [vx, vy] = sprite.body() ? sprite.body()->velocity() : Vec2{};
  double px = sprite.x, py = sprite.y;

  setScore(g, getScores(g).first + cls.points);
  playCue(g, cls.explosion);

  if (cls.fragment) {
    const char* fragment = cls.fragment;
    double speed = vectorLength(vx, vy);
    // A scene torn down before the split (the ship's last life was lost in the same step)
    // gets no fragments: they would stay on the screens that follow and join the next game.
    std::weak_ptr<engine::Group> scene = g.scene.sceneGroup;
    eng.timer().after(kSplitDelayMs, [&g, fragment, px, py, speed, scene] {
      auto group = scene.lock();
      if (!group || group != g.scene.sceneGroup) return;
      makeFragment(g, fragment, px, py, speed);
      makeFragment(g, fragment, px, py, speed);
    });
  }
}

}  // namespace

const AsteroidClass& asteroidClass(const std::string& type) {
  if (type == kMedium.name) return kMedium;
  if (type == kSmall.name) return kSmall;
  return kLarge;
}

void Asteroid::cleanup() {
  if (!sprite) return;
  if (handler) sprite->removeListener(handler);
  handler = 0;
  sprite->removeSelf();
}

std::shared_ptr<Asteroid> createAsteroid(Game& g, double x, double y, const std::string& type) {
  auto& eng = g.eng();
  const AsteroidClass& cls = asteroidClass(type);
  auto rock = std::make_shared<Asteroid>();

  auto sprite = g.gameSprites.make(eng, eng.stage(), cls.name);
  sprite->x = x;
  sprite->y = y;
  sprite->play();
  rock->myType = cls.name;
  sprite->setTag("myType", cls.name);
  eng.physics().addBody(sprite, {.type = engine::BodyType::Dynamic,
                                 .radius = cls.size / 2,
                                 .density = 1,
                                 .friction = 0,
                                 .bounce = 1,
                                 .filter = filters::asteroidFilter,
                                 .linearDamping = 0});
  sprite->setTag("myName", "anAsteroid");
  rock->sprite = sprite;

  std::weak_ptr<Asteroid> weak = rock;
  rock->handler = sprite->addCollisionListener([&g, weak](const engine::CollisionEvent& e) {
    auto& stage = g.eng().stage();
    double stageX = stage.x, stageY = stage.y;
    if (e.phase != engine::ContactPhase::Began || !e.other) return true;
    auto self = weak.lock();
    if (!self) return true;
    auto& ship = g.scene.ship;
    if (ship && ship->image && e.other == ship->image.get()) {
      shipHit(g, stageX, stageY);
    } else if (e.other->tag("myName") == "aBullet") {
      bulletHit(g, self, *e.other);
    }
    return true;
  });
  return rock;
}

}  // namespace game
