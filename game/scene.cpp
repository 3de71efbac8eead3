#include "game/scene.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/audio.h"
#include "engine/cached_group.h"
#include "engine/display_types.h"
#include "engine/native_services.h"
#include "engine/physics_world.h"
#include "game/asteroid.h"
#include "game/channel_plan.h"
#include "game/content_frame.h"
#include "game/control_placement.h"
#include "game/device_controls.h"
#include "game/firing.h"
#include "game/game.h"
#include "game/object_kind.h"
#include "game/recording_player.h"
#include "game/scene_controls.h"
#include "game/scene_pause.h"
#include "game/score.h"
#include "game/score_table_file.h"
#include "game/screen_flow.h"
#include "game/ship.h"
#include "game/spawns.h"
#include "game/targets.h"
#include "game/waves.h"
#include "kit/icon_counter.h"

namespace game {

namespace {

constexpr double kShipSize = 40;
// The in-game sky carries the labels' captions above them.
constexpr const char* kLabelFont = "space age";
constexpr double kLabelSize = 18;
constexpr double kLabelY = 20;
// A move caused by a contact is made this long after the contact callback.
constexpr double kWrapDelayMs = 1;

struct OpeningRock {
  double dx, dy, vx, vy;  // offset from the centre, velocity in points per second
};
constexpr OpeningRock kOpeningRocks[] = {
    {80, 0, 30, -35},
    {-80, 0, -35, -25},
    {80, 80, 15, 45},
    {-80, 80, -45, 10},
};

}  // namespace

bool WrapField::reaches(double x, double y, double radius) const {
  if (!rect) return false;
  double halfW = rect->width() / 2, halfH = rect->height() / 2;
  return x + radius > rect->x - halfW && x - radius < rect->x + halfW &&
         y + radius > rect->y - halfH && y - radius < rect->y + halfH;
}

void WrapField::wrap(engine::DisplayObject& obj) const {
  if (!rect) return;
  double right = rect->x + rect->width() / 2, left = rect->x - rect->width() / 2;
  double top = rect->y - rect->height() / 2, bottom = rect->y + rect->height() / 2;
  if (obj.x >= right)
    obj.x = left;
  else if (obj.x <= left)
    obj.x = right;
  if (obj.y >= bottom)
    obj.y = top;
  else if (obj.y <= top)
    obj.y = bottom;
}

namespace {

// The times from now on at which a circle at p moving at v overlaps the span (lo, hi) on one
// axis; empty when it never does.
struct Window {
  double from, to;
  bool empty() const { return !(to > from); }
};
Window overlapWindow(double p, double v, double lo, double hi, double radius) {
  constexpr double kForever = std::numeric_limits<double>::infinity();
  lo -= radius;
  hi += radius;
  if (v == 0) return p > lo && p < hi ? Window{0, kForever} : Window{0, 0};
  double a = (lo - p) / v, b = (hi - p) / v;
  if (a > b) std::swap(a, b);
  return {std::max(a, 0.0), b};
}

// One axis of bringIn: the new coordinate of a circle that lies outside (lo, hi).
double acrossOrOnto(double p, double v, double lo, double hi, double radius) {
  if (p - radius >= hi) return v < 0 ? hi : lo;
  if (p + radius <= lo) return v > 0 ? lo : hi;
  return p;
}

}  // namespace

void WrapField::bringIn(engine::DisplayObject& obj, double vx, double vy, double radius) const {
  if (!rect) return;
  double left = rect->x - rect->width() / 2, right = rect->x + rect->width() / 2;
  double top = rect->y - rect->height() / 2, bottom = rect->y + rect->height() / 2;
  Window wx = overlapWindow(obj.x, vx, left, right, radius);
  Window wy = overlapWindow(obj.y, vy, top, bottom, radius);
  if (!wx.empty() && !wy.empty() && std::max(wx.from, wy.from) < std::min(wx.to, wy.to)) return;
  obj.x = acrossOrOnto(obj.x, vx, left, right, radius);
  obj.y = acrossOrOnto(obj.y, vy, top, bottom, radius);
}

void WrapField::cleanup() {
  if (!rect) return;
  if (listener) rect->removeListener(listener);
  listener = 0;
  rect->removeSelf();
}

void createLayers(GameScene& scene, engine::Group& parent) { scene.createLayers(parent); }
void createInterface(GameScene& scene) { scene.createInterface(); }

void GameScene::createLayers(engine::Group& parent) {
  auto& eng = game.eng();
  sceneGroup = eng.addGroup(parent);
  sceneGroup->setTag("myName", "sceneGroup");
  // The backdrop stays put for the whole game: drawn once, then copied.
  background = eng.create<engine::CachedGroup>(*sceneGroup);
  background->setTag("myName", "background");
  content = eng.addGroup(*sceneGroup);
  content->setTag("myName", "content");
  interfaces = eng.addGroup(*sceneGroup);
  interfaces->setTag("myName", "interfaces");
}

void GameScene::createInterface() {
  auto& eng = game.eng();

  starBackdrop =
      eng.addNaturalImage(*background, "images/interface/starBack_380_570.png", kCentreX, kCentreY);
  starBackdrop->setTag("myName", "starBackdrop");
  if (eng.native().orientation() == "landscapeRight") starBackdrop->rotation = 90;

  createControls(*this);
  placeControls(*this);

  sceneBackdrop = eng.addImage(*background, "images/interface/background1.png", 570, 380);
  sceneBackdrop->setTag("myName", "sceneBackdrop");
  sceneBackdrop->rotation = 0;
  sceneBackdrop->x = kCentreX;
  sceneBackdrop->y = kCentreY;

  createLivesCounter(*this);
  createPauseButton(*this);
}

std::shared_ptr<WrapField> createWrapField(GameScene& scene, double x, double y, double width,
                                           double height) {
  auto& eng = scene.game.eng();
  auto field = std::make_shared<WrapField>();
  auto rect = eng.addRect(*scene.content, x, y, width, height);
  rect->setTag("myName", "wrapField");
  setKind(*rect, ObjectKind::WrapField);
  rect->isVisible = false;
  // A static sensor: it reports overlaps with the moving bodies and is never moved.
  eng.physics().addBody(rect, {.type = engine::BodyType::Static,
                               .boxWidth = width,
                               .boxHeight = height,
                               .isSensor = true,
                               .filter = filters::wrapFilter});
  field->rect = rect;

  // The field and the scene end together, so the handler and the move it defers hold only the
  // scene; the object may be gone by the time the move is due.
  WrapField* f = field.get();
  field->listener = rect->addCollisionListener([&scene, f](const engine::CollisionEvent& e) {
    if (e.phase != engine::ContactPhase::Ended || !e.other) return;
    engine::DisplayWeak weakOther = e.other->weak_from_this();
    // The position is read when the timer fires, not when the contact ended.
    scene.later(kWrapDelayMs, [&scene, f, weakOther] {
      auto o = weakOther.lock();
      if (!f->rect || !f->rect->alive() || !o || !o->alive()) return;
      // A target moved to the opposite edge would be put back by its crossing on the next
      // frame, and flicker between the two edges until the crossing ends.
      if (isCrossingTarget(*o)) return;
      // The thrust flame crosses with its ship, never on its own: wrapped apart from the ship
      // it showed at the opposite edge for a few frames on every crossing.
      auto& ship = scene.ship;
      if (ship && o == ship->thrust) {
        keepFlameWithShip(*ship);
        return;
      }
      f->wrap(*o);
      if (ship && o == ship->image) keepFlameWithShip(*ship);
    });
  });
  return field;
}

engine::TimerHandle GameScene::later(double ms, std::function<void()> fn) {
  // Work that has run or was cancelled makes room first, so the list stays short.
  std::erase_if(work_, [](const engine::ScopedTimer& t) { return !t->pending(); });
  work_.emplace_back(game.eng().timer().after(ms, std::move(fn)));
  return work_.back().get();
}

GameScene::GameScene(Game& g) : game(g) {
  g.recorder.begin(g);
  auto& eng = g.eng();

  createLayers(eng.stage());
  createInterface();
  eng.physics().setGravity(0, 0);
  // The field reaches half a ship beyond every edge of the screen.
  wrapField = createWrapField(*this, kCentreX, kCentreY, kContentWidth + 20, kContentHeight + 20);
  ship = createShip(*this, kCentreX, kCentreY, kShipSize);

  for (const auto& r : kOpeningRocks) {
    auto rock = createAsteroid(*this, kCentreX + r.dx, kCentreY + r.dy);
    if (auto* body = rock->sprite->body()) body->setLinearVelocity(r.vx, r.vy);
    asteroidSet.push_back(rock);
  }

  horizSnapListener = eng.runtime().addEventListener(
      "myHorizSnapEvent", [this](const engine::RuntimeEvent& e) { onHorizSnap(*this, e); });

  highScoreLabel = eng.addText(*sceneGroup, "", kCentreX, kLabelY, kLabelFont, kLabelSize);
  highScoreLabel->setTag("myName", "highScoreLabel");
  scoreLabel = eng.addText(*sceneGroup, "", kContentWidth - 100, kLabelY, kLabelFont, kLabelSize);
  scoreLabel->setTag("myName", "scoreLabel");
  g.record.scoreShown = true;
  g.record.bestBeforeGame = g.record.highScore.value_or(0);
  setScore(*this, 0);

  enterFrameListener =
      eng.runtime().addEnterFrame([this](const engine::FrameEvent& e) { onEnterFrame(*this, e); });
  placementListener =
      eng.runtime().addEnterFrame([this](const engine::FrameEvent&) { placeControls(*this); });
}

void GameScene::shown() {
  takeUpHeldControls(game);  // a key held through the countdown counts from now
  // Opened while the app is interrupted (the countdown ran on meanwhile): nobody is playing, so
  // it waits for the player as an interruption during play makes it.
  const bool interrupted =
      game.player ? game.player->interruptedAtStart() : game.eng().interrupted();
  if (interrupted) pauseGame(game);
}

// The scene's end, in the order the game has always ended it: the pause, the scene's
// listeners, the crossing sounds, the layers with everything in them, the wrap field, the
// ship and its tick, then the rocks on the stage. Work still due ends with `work_`.
GameScene::~GameScene() {
  game.recorder.end(game);
  auto& eng = game.eng();
  leavePause(game);
  horizSnapListener.reset();
  enterFrameListener.reset();
  placementListener.reset();
  eng.audio().stop(channel::kEnergyBall);
  eng.audio().stop(channel::kMeteor);
  sceneGroup->removeSelf();
  wrapField.reset();
  // The ship's tick stops with its scene, even while something else still holds the ship.
  if (ship) {
    if (ship->image) ship->image->removeSelf();
    ship->mytimer.reset();
  }
  for (auto& rock : asteroidSet)
    if (rock) rock->cleanup();
  if (livesCounter) game.record.livesLeft = livesCounter->get();
}

std::unique_ptr<ShownScreen> displayGroup(Game& g) { return std::make_unique<GameScene>(g); }

void destroyScene(Game& g) {
  if (!g.scene()) return;
  if (g.watching()) return endPlayback(g, false);
  g.flow.moveOn(Screen::Scene, Cause::LastLife);
  // The scene has ended, so the game and its score are final: it enters the table now, before
  // the game-over screen, with its recording beside it (kept only when it entered).
  std::string recording = keepFinishedRecording(g);
  enterFinishedGame(g, recording);
  if (!recording.empty() && !g.scoreTable.lastEntry) dropKeptRecording(g, recording);
}

}  // namespace game
