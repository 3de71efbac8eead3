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
#include "game/device_controls.h"
#include "game/firing.h"
#include "game/game.h"
#include "game/scene_controls.h"
#include "game/scene_pause.h"
#include "game/score.h"
#include "game/screen_flow.h"
#include "game/ship.h"
#include "game/targets.h"
#include "game/waves.h"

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

void createLayers(Game& g, engine::Group& parent) {
  auto& eng = g.eng();
  auto& scene = g.scene;
  scene.sceneGroup = eng.addGroup(parent);
  scene.sceneGroup->setTag("myName", "sceneGroup");
  // The backdrop stays put for the whole game: drawn once, then copied.
  scene.background = eng.create<engine::CachedGroup>(*scene.sceneGroup);
  scene.background->setTag("myName", "background");
  scene.content = eng.addGroup(*scene.sceneGroup);
  scene.content->setTag("myName", "content");
  scene.interfaces = eng.addGroup(*scene.sceneGroup);
  scene.interfaces->setTag("myName", "interfaces");
}

void createInterface(Game& g) {
  auto& eng = g.eng();
  auto& scene = g.scene;

  scene.starBackdrop = eng.addNaturalImage(
      *scene.background, "images/interface/starBack_380_570.png", kCentreX, kCentreY);
  scene.starBackdrop->setTag("myName", "starBackdrop");
  if (eng.native().orientation() == "landscapeRight") scene.starBackdrop->rotation = 90;

  createControls(g);

  scene.sceneBackdrop =
      eng.addImage(*scene.background, "images/interface/background1.png", 570, 380);
  scene.sceneBackdrop->setTag("myName", "sceneBackdrop");
  scene.sceneBackdrop->rotation = 0;
  scene.sceneBackdrop->x = kCentreX;
  scene.sceneBackdrop->y = kCentreY;

  createLivesCounter(g);
  createPauseButton(g);
}

std::shared_ptr<WrapField> createWrapField(Game& g, double x, double y, double width,
                                           double height) {
  auto& eng = g.eng();
  auto field = std::make_shared<WrapField>();
  auto rect = eng.addRect(*g.scene.content, x, y, width, height);
  rect->setTag("myName", "wrapField");
  rect->isVisible = false;
  // A static sensor: it reports overlaps with the moving bodies and is never moved.
  eng.physics().addBody(rect, {.type = engine::BodyType::Static,
                               .boxWidth = width,
                               .boxHeight = height,
                               .isSensor = true,
                               .filter = filters::wrapFilter});
  field->rect = rect;

  std::weak_ptr<WrapField> weakField = field;
  field->listener = rect->addCollisionListener([&g, weakField](const engine::CollisionEvent& e) {
    if (e.phase != engine::ContactPhase::Ended || !e.other) return true;
    engine::DisplayWeak weakOther = e.other->weak_from_this();
    // The position is read when the timer fires, not when the contact ended.
    g.eng().timer().after(kWrapDelayMs, [&g, weakField, weakOther] {
      auto f = weakField.lock();
      auto o = weakOther.lock();
      if (!f || !f->rect || !f->rect->alive() || !o || !o->alive()) return;
      // A target moved to the opposite edge would be put back by its crossing on the next
      // frame, and flicker between the two edges until the crossing ends.
      if (isCrossingTarget(*o)) return;
      // The thrust flame crosses with its ship, never on its own: wrapped apart from the ship
      // it showed at the opposite edge for a few frames on every crossing.
      auto ship = g.scene.ship;
      if (ship && o == ship->thrust) {
        keepFlameWithShip(*ship);
        return;
      }
      f->wrap(*o);
      if (ship && o == ship->image) keepFlameWithShip(*ship);
    });
    return true;
  });
  return field;
}

void displayGroup(Game& g, engine::Group& parent) {
  auto& eng = g.eng();
  auto& scene = g.scene;

  createLayers(g, parent);
  createInterface(g);
  eng.physics().setGravity(0, 0);
  // The field reaches half a ship beyond every edge of the screen.
  scene.wrapField = createWrapField(g, kCentreX, kCentreY, kContentWidth + 20, kContentHeight + 20);
  scene.ship = createShip(g, kCentreX, kCentreY, kShipSize);

  for (const auto& r : kOpeningRocks) {
    auto rock = createAsteroid(g, kCentreX + r.dx, kCentreY + r.dy, "large");
    if (auto* body = rock->sprite->body()) body->setLinearVelocity(r.vx, r.vy);
    scene.asteroidSet.push_back(rock);
  }

  scene.horizSnapListener = eng.runtime().addEventListener(
      "myHorizSnapEvent", [&g](const engine::RuntimeEvent& e) { onHorizSnap(g, e); });

  scene.highScoreLabel =
      eng.addText(*scene.sceneGroup, "", kCentreX, kLabelY, kLabelFont, kLabelSize);
  scene.highScoreLabel->setTag("myName", "highScoreLabel");
  scene.scoreLabel =
      eng.addText(*scene.sceneGroup, "", kContentWidth - 100, kLabelY, kLabelFont, kLabelSize);
  scene.scoreLabel->setTag("myName", "scoreLabel");
  scene.bestBeforeGame = scene.highScore.value_or(0);
  setScore(g, 0);

  scene.enterFrameListener =
      eng.runtime().addEnterFrame([&g](const engine::FrameEvent& e) { onEnterFrame(g, e); });
}

SceneScreen::SceneScreen(Game& g) {
  displayGroup(g, g.eng().stage());
  takeUpHeldControls(g);  // a key held through the countdown counts from now
  // Opened while the app is interrupted (the countdown ran on meanwhile): nobody is playing, so
  // it waits for the player as an interruption during play makes it.
  if (g.eng().interrupted()) pauseGame(g);
}

std::unique_ptr<ShownScreen> openScene(Game& g) { return std::make_unique<SceneScreen>(g); }

void destroyScene(Game& g) {
  auto& eng = g.eng();
  auto& scene = g.scene;
  if (!scene.sceneGroup) return;
  leavePause(g);

  scene.horizSnapListener.reset();
  scene.enterFrameListener.reset();

  eng.audio().stop(channel::kEnergyBall);
  eng.audio().stop(channel::kMeteor);

  scene.sceneGroup->removeSelf();
  scene.sceneGroup = nullptr;
  scene.background = scene.content = scene.interfaces = nullptr;

  if (scene.wrapField) scene.wrapField->cleanup();
  scene.wrapField = nullptr;

  // The ship's tick stops with its scene, even while a last-life timer still holds the ship.
  if (scene.ship) {
    if (scene.ship->image) scene.ship->image->removeSelf();
    scene.ship->mytimer.reset();
  }
  scene.ship = nullptr;

  auto rocks = std::move(scene.asteroidSet);
  scene.asteroidSet = {};
  for (auto& rock : rocks)
    if (rock) rock->cleanup();

  g.flow.moveOn(Screen::Scene, Cause::LastLife);
}

}  // namespace game
