#include "game/targets.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/display_types.h"
#include "engine/physics_world.h"
#include "game/channel_plan.h"
#include "game/game.h"
#include "game/object_kind.h"
#include "game/scene_state.h"
#include "game/score.h"

namespace game {

namespace {

// What tells a meteor from an energy ball.
struct TargetKind {
  ObjectKind kind;
  const char* spriteKey;
  const char* myName;
  engine::CollisionFilter filter;
  Cue crossing;  // its own crossing sound, on a channel of its own
  const char* explosionKey;
  double points;
};

const TargetKind kMeteor{ObjectKind::Meteor,  "meteors",   "meteor", filters::meteorFilter,
                         Cue::MeteorCrossing, "explosion", 500};
const TargetKind kEnergyBall{
    ObjectKind::EnergyBall, "energyBall", "energyBall", filters::energyBallFilter,
    Cue::EnergyBallHum,     "energyEx",   1000};

// The one handler a target carries; it holds its own id so that it can take itself off.
struct TargetHandler {
  const TargetKind* kind;
  std::weak_ptr<engine::Sprite> target;
  engine::ListenerId id = 0;
};

// Removes an exploded sprite once its run is over.
void removeAfterRun(Game& g, const std::shared_ptr<engine::Sprite>& sprite) {
  const auto& seq = sprite->sequence();
  double runMs = seq.time * std::max(1, seq.loopCount);
  if (runMs <= 0) runMs = 1000;
  std::weak_ptr<engine::Sprite> weak = sprite;
  g.eng().timer().after(runMs, [weak] {
    if (auto s = weak.lock()) s->removeSelf();
  });
}

void explode(Game& g, const TargetKind& kind, double x, double y) {
  auto& eng = g.eng();
  auto boom = g.gameSprites.make(eng, eng.stage(), kind.explosionKey);
  if (!boom) return;
  boom->x = x;
  boom->y = y;
  boom->scale(1.5, 1.5);
  boom->play();
  removeAfterRun(g, boom);
}

void onTargetCollision(Game& g, const std::shared_ptr<TargetHandler>& h,
                       const engine::CollisionEvent& e) {
  if (e.phase != engine::ContactPhase::Began || !e.other || kindOf(*e.other) != ObjectKind::Bullet)
    return;
  auto target = h->target.lock();
  if (!target || !target->alive()) return;
  auto& eng = g.eng();
  const TargetKind& kind = *h->kind;

  target->isVisible = false;
  eng.audio().stop(channelOf(kind.crossing));
  // Only the first bullet counts; a second one in the same instant passes through.
  target->removeListener(h->id);
  playCue(g, Cue::TargetExplosion);
  explode(g, kind, target->x, target->y);

  // Bodies are never removed inside the contact callback.
  std::weak_ptr<engine::Sprite> weak = target;
  int channel = channelOf(kind.crossing);
  eng.timer().after(1, [&g, weak, channel] {
    auto t = weak.lock();
    if (!t || !t->alive()) return;
    t->removeSelf();
    g.eng().audio().stop(channel);
  });

  setScore(g, getScores(g).first + kind.points);
}

// Makes the target's sprite and body at a random point, then puts it on its crossing line.
std::shared_ptr<engine::Sprite> makeTarget(Game& g, const TargetKind& kind,
                                           const engine::BodyOptions& body) {
  auto& eng = g.eng();
  g.rng.seed(g.wallClockSeconds());
  auto sprite = g.gameSprites.make(eng, eng.stage(), kind.spriteKey);
  if (!sprite) return nullptr;
  sprite->play();
  playCue(g, kind.crossing);
  sprite->x = g.rng.range(50, 430);
  sprite->y = g.rng.range(50, 230);
  sprite->scale(0.75, 0.75);
  engine::BodyOptions options = body;
  options.filter = kind.filter;
  options.friction = 0;
  options.bounce = 1;
  options.linearDamping = 0;
  options.density = 1;
  eng.physics().addBody(sprite, options);
  sprite->setTag("myName", kind.myName);
  setKind(*sprite, kind.kind);
  // Moved before any physics step has run, so the body starts on the crossing line.
  sprite->x = -100;
  sprite->y = g.rng.range(20, 250);
  return sprite;
}

void installHandler(Game& g, const TargetKind& kind, const std::shared_ptr<engine::Sprite>& s) {
  auto h = std::make_shared<TargetHandler>();
  h->kind = &kind;
  h->target = s;
  h->id = s->addCollisionListener(
      [&g, h](const engine::CollisionEvent& e) { onTargetCollision(g, h, e); });
}

}  // namespace

bool isCrossingTarget(const engine::DisplayObject& obj) {
  ObjectKind kind = kindOf(obj);
  return kind == ObjectKind::Meteor || kind == ObjectKind::EnergyBall;
}

void spawnMeteor(Game& g) {
  engine::BodyOptions body;
  body.shape = {-48.4, 6.8, -48.4, -8.3, -25.1, -1};  // meteorShape
  auto meteor = makeTarget(g, kMeteor, body);
  if (!meteor) return;
  // From 680 units to the right of its line's start back to x -100.
  std::weak_ptr<engine::Sprite> weak = meteor;
  g.eng().transition().from(meteor, {.values = {.x = meteor->x + 680},
                                     .time = static_cast<double>(g.rng.range(3500, 4500)),
                                     .onComplete = [weak] {
                                       if (auto m = weak.lock()) m->removeSelf();
                                     }});
  installHandler(g, kMeteor, meteor);
}

void spawnEnergyBall(Game& g) {
  engine::BodyOptions body;
  body.radius = 10;
  auto ball = makeTarget(g, kEnergyBall, body);
  if (!ball) return;
  std::weak_ptr<engine::Sprite> weak = ball;
  g.eng().transition().to(ball, {.values = {.x = ball->x + 680},
                                 .time = static_cast<double>(g.rng.range(3000, 4000)),
                                 .onComplete = [&g, weak] {
                                   auto b = weak.lock();
                                   if (!b || !b->alive()) return;
                                   b->removeSelf();
                                   g.eng().audio().stop(channelOf(kEnergyBall.crossing));
                                 }});
  installHandler(g, kEnergyBall, ball);
}

}  // namespace game
