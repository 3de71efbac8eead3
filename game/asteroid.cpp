#include "game/asteroid.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/physics_world.h"
#include "game/game.h"
#include "game/hit_effects.h"
#include "game/object_kind.h"
#include "game/scene.h"
#include "game/score.h"
#include "game/ship_hit.h"
#include "game/vector_math.h"

namespace game {

namespace {

constexpr AsteroidClass kLarge{RockSize::Large, "large", 60, 20, Cue::LargeRockExplosion, true,
                               RockSize::Medium};
constexpr AsteroidClass kMedium{RockSize::Medium, "medium", 35, 50, Cue::MediumRockExplosion, true,
                                RockSize::Small};
constexpr AsteroidClass kSmall{RockSize::Small, "small",        20, 100, Cue::SmallRockExplosion,
                               false,           RockSize::Small};

// Removal of a shot rock and of its bullet waits this long, outside the contact callback.
constexpr double kRemovalDelayMs = 1;
// The fragments of a split rock appear this long after the hit.
constexpr double kSplitDelayMs = 10;

void removeFromSet(GameScene& scene, const Asteroid* rock) {
  auto& set = scene.asteroidSet;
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

void makeFragment(GameScene& scene, RockSize size, double x, double y, double speed) {
  auto rock = createAsteroid(scene, x, y, size);
  int angle = scene.game.rng.range(0, 359);
  Vec2 v = scaleVector(angleToVector(angle), speed);
  // A rock shot while it reached only just into the field can leave fragments wholly outside
  // it. One heading in comes in by itself; one heading away would never begin or end a
  // contact and drift off for good, so it comes in across the opposite edge instead, as if it
  // had just left.
  double radius = asteroidClass(size).diameter / 2;
  auto& field = scene.wrapField;
  if (field && !field->reaches(x, y, radius)) field->bringIn(*rock->sprite, v.x, v.y, radius);
  if (auto* body = rock->sprite->body()) body->setLinearVelocity(v.x, v.y);
  scene.asteroidSet.push_back(rock);
}

void bulletHit(GameScene& scene, const std::shared_ptr<Asteroid>& rock,
               engine::DisplayObject& bullet) {
  // A rock is destroyed once: a second bullet that reaches it before its removal passes on.
  if (rock->shot) return;
  rock->shot = true;
  Game& g = scene.game;
  auto& sprite = *rock->sprite;
  sprite.isVisible = false;

  engine::DisplayWeak weakBullet = bullet.weak_from_this();
  engine::DisplayWeak weakSprite = rock->sprite;
  const Asteroid* key = rock.get();
  scene.later(kRemovalDelayMs, [&scene, weakBullet, weakSprite, key] {
    deactivateAndRemove(weakBullet);
    deactivateAndRemove(weakSprite);
    removeFromSet(scene, key);
  });

  const AsteroidClass& cls = asteroidClass(rock->size);
  auto [vx, vy] = sprite.body() ? sprite.body()->velocity() : Vec2{};
  double px = sprite.x, py = sprite.y;

  setScore(g, getScores(g).first + cls.points);
  playCue(g, cls.explosion);
  engine::DisplayWeak effect = showRockHit(scene, px, py, rock->size, cls.points);

  if (cls.splits) {
    RockSize fragment = cls.fragment;
    double speed = vectorLength(vx, vy);
    // A scene that ends before the split (the ship's last life was lost in the same step)
    // takes the split with it: its fragments would stay on the screens that follow.
    scene.later(kSplitDelayMs, [&scene, fragment, px, py, speed, effect] {
      makeFragment(scene, fragment, px, py, speed);
      makeFragment(scene, fragment, px, py, speed);
      // The burst shows over the fragments it leaves.
      if (auto e = effect.lock(); e && e->alive()) e->toFront();
    });
  }
}

}  // namespace

const AsteroidClass& asteroidClass(RockSize size) { return bySize(size, kLarge, kMedium, kSmall); }

void Asteroid::cleanup() {
  if (!sprite) return;
  if (handler) sprite->removeListener(handler);
  handler = 0;
  sprite->removeSelf();
}

std::shared_ptr<Asteroid> createAsteroid(GameScene& scene, double x, double y, RockSize size) {
  Game& g = scene.game;
  auto& eng = g.eng();
  const AsteroidClass& cls = asteroidClass(size);
  auto rock = std::make_shared<Asteroid>();

  auto sprite = g.gameSprites.make(eng, eng.stage(), cls.name);
  sprite->x = x;
  sprite->y = y;
  sprite->play();
  rock->size = cls.size;
  rock->myType = cls.name;
  sprite->setTag("myType", cls.name);
  eng.physics().addBody(sprite, {.type = engine::BodyType::Dynamic,
                                 .radius = cls.diameter / 2,
                                 .density = 1,
                                 .friction = 0,
                                 .bounce = 1,
                                 .filter = filters::asteroidFilter,
                                 .linearDamping = 0});
  sprite->setTag("myName", "anAsteroid");
  setKind(*sprite, ObjectKind::Rock);
  rock->sprite = sprite;

  // The scene removes the handler when it ends, so the handler may hold it.
  std::weak_ptr<Asteroid> weak = rock;
  rock->handler = sprite->addCollisionListener([&scene, weak](const engine::CollisionEvent& e) {
    auto& stage = scene.game.eng().stage();
    double stageX = stage.x, stageY = stage.y;
    if (e.phase != engine::ContactPhase::Began || !e.other) return;
    auto self = weak.lock();
    if (!self) return;
    auto& ship = scene.ship;
    if (ship && ship->image && e.other == ship->image.get()) {
      shipHit(scene, stageX, stageY);
    } else if (kindOf(*e.other) == ObjectKind::Bullet) {
      bulletHit(scene, self, *e.other);
    }
  });
  return rock;
}

}  // namespace game
