#include "game/ship_hit.h"

#include "game/channel_plan.h"
#include "engine/audio.h"
#include "engine/native_services.h"
#include "engine/physics_world.h"
#include "game/content_frame.h"
#include "game/firing.h"
#include "game/game.h"
#include "game/scene.h"
#include "game/ship.h"
#include "game/vector_math.h"
#include "kit/icon_counter.h"

namespace game {

namespace {

constexpr double kExplosionScale = 1.5;
constexpr double kResetDelayMs = 33;     // the hidden ship is moved to the centre then
constexpr double kTeardownDelayMs = 1;   // after the last life
constexpr double kStopTickDelayMs = 10;  // after the last life
constexpr double kShakeMoveMs = 100;

void showExplosion(Game& g, const engine::DisplayObject& at) {
  auto& eng = g.eng();
  auto ex = g.gameSprites.make(eng, eng.stage(), "shipEx");
  ex->setTag("myName", "shipEx");
  ex->x = at.x;
  ex->y = at.y;
  ex->scale(kExplosionScale, kExplosionScale);
  ex->play();
  // The explosion plays one run; it is removed when that run is over.
  engine::DisplayWeak weak = ex;
  eng.timer().after(ex->sequence().time, [weak] {
    if (auto e = weak.lock()) e->removeSelf();
  });
}

void loseLife(Game& g, const std::shared_ptr<Ship>& ship, int lives, double stageX, double stageY) {
  auto& eng = g.eng();
  g.scene.livesCounter->set(lives - 1);
  ship->image->isVisible = false;
  if (ship->firing == true) stopFiring(g, engine::TouchEvent{});
  shakeScreen(g, stageX, stageY);
  stopThrust(g, engine::TouchEvent{});
  eng.native().vibrate();

  std::weak_ptr<Ship> weak = ship;
  eng.timer().after(kResetDelayMs, [weak] {
    auto s = weak.lock();
    if (!s || !s->alive()) return;
    auto& image = *s->image;
    image.x = kCentreX;
    image.y = kCentreY;
    if (auto* body = image.body()) {
      body->setLinearVelocity(0, 0);
    }
    image.rotation = 0;
    if (auto* body = image.body()) body->setActive(false);
  });
  eng.timer().after(kRespawnDelayMs, [&g, weak] { tryRespawnShip(g, weak); });
}

void loseLastLife(Game& g, const std::shared_ptr<Ship>& ship, double stageX, double stageY) {
  auto& eng = g.eng();
  g.scene.livesCounter->set(0);
  ship->image->isVisible = false;
  shakeScreen(g, stageX, stageY);
  eng.native().vibrate();

  // Tear down only the scene this ship belongs to, once: two rocks that reach the ship in the
  // same step both find the last life.
  std::weak_ptr<Ship> weak = ship;
  eng.timer().after(kTeardownDelayMs, [&g, weak] {
    auto s = weak.lock();
    if (s && g.scene.ship == s) destroyScene(g);
  });
  eng.timer().after(kStopTickDelayMs, [ship] { ship->mytimer.reset(); });
}

}  // namespace

void shipHit(Game& g, double stageX, double stageY) {
  auto ship = g.scene.ship;
  if (!ship || !ship->alive() || !g.scene.livesCounter) return;
  showExplosion(g, *ship->image);
  playCue(g, Cue::ShipExplosion);
  int lives = g.scene.livesCounter->get();
  if (lives > 1)
    loseLife(g, ship, lives, stageX, stageY);
  else
    loseLastLife(g, ship, stageX, stageY);
}

void shakeScreen(Game& g, double stageX, double stageY) {
  auto& eng = g.eng();
  auto& scene = g.scene;
  // A shake that starts while another is under way takes over from it and brings the stage
  // back to where it rested before the first one, never to a point in the middle of a shake.
  if (!scene.shakeHome) scene.shakeHome = std::make_pair(stageX, stageY);
  scene.shakeMove.reset();

  double x1 = g.rng.range(5, 10);
  double y1 = g.rng.range(5, 10);
  scene.shakeMove = eng.transition().to(
      eng.stagePtr(),
      {.values = {.x = x1, .y = y1}, .time = kShakeMoveMs, .onComplete = [&g] {
         auto& eng = g.eng();
         double x2 = -g.rng.range(5, 10);
         double y2 = -g.rng.range(5, 10);
         g.scene.shakeMove = eng.transition().to(
             eng.stagePtr(),
             {.values = {.x = x2, .y = y2}, .time = kShakeMoveMs, .onComplete = [&g] {
                // Back at once.
                auto home = g.scene.shakeHome.value_or(std::make_pair(0.0, 0.0));
                g.scene.shakeHome.reset();
                g.scene.shakeMove.reset();
                auto& stage = g.eng().stage();
                stage.x = home.first;
                stage.y = home.second;
              }});
       }});
}

void tryRespawnShip(Game& g, const std::weak_ptr<Ship>& weak) {
  auto ship = weak.lock();
  if (!ship || !ship->alive()) return;
  double left = kCentreX - kRespawnBox / 2, top = kCentreY - kRespawnBox / 2;
  bool clear = true;
  for (auto& rock : g.scene.asteroidSet) {
    if (!rock || !rock->sprite || !rock->sprite->alive()) continue;
    if (pointInRect(rock->sprite->x, rock->sprite->y, left, top, kRespawnBox, kRespawnBox)) {
      clear = false;
      break;
    }
  }
  if (clear) {
    ship->image->isVisible = true;
    if (auto* body = ship->image->body()) body->setActive(true);
    return;
  }
  g.eng().timer().after(kRespawnRetryMs, [&g, weak] { tryRespawnShip(g, weak); });
}

}  // namespace game
