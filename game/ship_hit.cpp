#include "game/ship_hit.h"

#include "engine/audio.h"
#include "engine/native_services.h"
#include "engine/physics_world.h"
#include "game/channel_plan.h"
#include "game/content_frame.h"
#include "game/firing.h"
#include "game/game.h"
#include "game/player_settings_file.h"
#include "game/scene.h"
#include "game/ship.h"
#include "game/vector_math.h"
#include "kit/icon_counter.h"

namespace game {

namespace {

constexpr double kExplosionScale = 1.5;
constexpr double kRingSize = 64, kRingAlpha = 0.45;
constexpr int kBlinks = 3;  // dim and bright again, 80 ms each
constexpr double kBlinkStepMs = 80, kBlinkDim = 0.25;
constexpr double kResetDelayMs = 33;     // the hidden ship is moved to the centre then
constexpr double kTeardownDelayMs = 1;   // after the last life
constexpr double kStopTickDelayMs = 10;  // after the last life

// The explosion is the stage's, not the scene's: it plays its one run to the end, also over
// the screen that follows the last life, and is removed when that run is over.
void showExplosion(Game& g, const engine::DisplayObject& at) {
  auto& eng = g.eng();
  auto ex = g.gameSprites.make(eng, eng.stage(), "shipEx");
  ex->setTag("myName", "shipEx");
  ex->x = at.x;
  ex->y = at.y;
  ex->scale(kExplosionScale, kExplosionScale);
  ex->play();
  engine::DisplayWeak weak = ex;
  eng.timer().after(ex->sequence().time, [weak] {
    if (auto e = weak.lock()) e->removeSelf();
  });
}

void loseLife(GameScene& scene, const std::shared_ptr<Ship>& ship, int lives, double stageX,
              double stageY) {
  Game& g = scene.game;
  scene.livesCounter->set(lives - 1);
  ship->image->isVisible = false;
  if (ship->firing) stopFiring(scene, engine::TouchEvent{});
  g.shake.shakeScreen(stageX, stageY, reduceMotionOn(g));
  stopThrust(scene, engine::TouchEvent{});
  buzzForHit(g);

  std::weak_ptr<Ship> weak = ship;
  scene.later(kResetDelayMs, [weak] {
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
  scene.later(kRespawnDelayMs, [&scene, weak] { tryRespawnShip(scene, weak); });
}

void loseLastLife(GameScene& scene, const std::shared_ptr<Ship>& ship, double stageX,
                  double stageY) {
  Game& g = scene.game;
  scene.livesCounter->set(0);
  ship->image->isVisible = false;
  g.shake.shakeScreen(stageX, stageY, reduceMotionOn(g));
  buzzForHit(g);

  // The scene ends once: two rocks that reach the ship in the same step both find the last
  // life, and the end of the scene takes the second one's timers with it.
  scene.later(kTeardownDelayMs, [&scene] { destroyScene(scene.game); });
  scene.later(kStopTickDelayMs, [ship] { ship->mytimer.reset(); });
}

// A faint ring at the centre while the ship waits there for the rocks to clear.
void showRespawnRing(GameScene& scene) {
  if (scene.respawnRing && scene.respawnRing->alive()) return;
  if (!scene.content) return;
  auto& eng = scene.game.eng();
  auto ring =
      eng.addImage(*scene.content, "images/interface/respawn-ring.png", kRingSize, kRingSize);
  ring->x = kCentreX;
  ring->y = kCentreY;
  ring->alpha = kRingAlpha;
  ring->setTag("myName", "respawnRing");
  scene.respawnRing = ring;
}

// The ship is back: the ring goes, a chime sounds and the ship blinks a few times (it simply
// appears in the calm version).
void showShipBack(GameScene& scene, const std::shared_ptr<Ship>& ship) {
  if (scene.respawnRing) {
    scene.respawnRing->removeSelf();
    scene.respawnRing = nullptr;
  }
  Game& g = scene.game;
  playCue(g, Cue::ShipBack);
  if (reduceMotionOn(g)) return;
  std::weak_ptr<Ship> weak = ship;
  ship->image->alpha = kBlinkDim;
  for (int i = 1; i <= kBlinks * 2; ++i)
    scene.later(i * kBlinkStepMs, [weak, i] {
      auto s = weak.lock();
      if (s && s->alive()) s->image->alpha = (i % 2 == 1 || i == kBlinks * 2) ? 1.0 : kBlinkDim;
    });
}

}  // namespace

void shipHit(GameScene& scene, double stageX, double stageY) {
  auto ship = scene.ship;
  if (!ship || !ship->alive() || !scene.livesCounter) return;
  showExplosion(scene.game, *ship->image);
  playCue(scene.game, Cue::ShipExplosion);
  int lives = scene.livesCounter->get();
  if (lives > 1)
    loseLife(scene, ship, lives, stageX, stageY);
  else
    loseLastLife(scene, ship, stageX, stageY);
}

void tryRespawnShip(GameScene& scene, const std::weak_ptr<Ship>& weak) {
  auto ship = weak.lock();
  if (!ship || !ship->alive()) return;
  double left = kCentreX - kRespawnBox / 2, top = kCentreY - kRespawnBox / 2;
  bool clear = true;
  for (auto& rock : scene.asteroidSet) {
    if (!rock || !rock->sprite || !rock->sprite->alive()) continue;
    if (pointInRect(rock->sprite->x, rock->sprite->y, left, top, kRespawnBox, kRespawnBox)) {
      clear = false;
      break;
    }
  }
  if (clear) {
    ship->image->isVisible = true;
    if (auto* body = ship->image->body()) body->setActive(true);
    showShipBack(scene, ship);
    return;
  }
  showRespawnRing(scene);
  scene.later(kRespawnRetryMs, [&scene, weak] { tryRespawnShip(scene, weak); });
}

}  // namespace game
