#include "game/hit_effects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "engine/engine.h"
#include "engine/timers.h"
#include "engine/transitions.h"
#include "fx/debris_burst.h"
#include "game/game.h"
#include "game/player_settings_file.h"
#include "game/scene.h"

namespace game {

namespace {

struct HitLook {
  double flashSize;  // content units
  int pieces;
  double pieceMin, pieceMax;  // content units
  double speedMin, speedMax;  // units a second
};

const HitLook& lookOf(RockSize size) {
  static constexpr HitLook kLarge{96, 14, 4, 7.5, 60, 150};
  static constexpr HitLook kMedium{68, 10, 3, 6, 55, 125};
  static constexpr HitLook kSmall{46, 7, 2.5, 4.5, 50, 105};
  return bySize(size, kLarge, kMedium, kSmall);
}

constexpr double kFlashPeak = 0.95, kFlashMs = 200, kFlashStartScale = 0.55;
// The calm flash: dimmer, and each of its two changes (brighter, then darker) takes a third of
// a second, so the light never changes more than three times a second.
constexpr double kCalmFlashPeak = 0.35, kCalmFlashStepMs = 340;
constexpr double kPointsSize = 11, kPointsLift = 8, kPointsRise = 24, kPointsMs = 800,
                 kPointsFadeMs = 300;
// How far from the screen's sides the points keep, so a rock shot at an edge shows them whole.
constexpr double kPointsMargin = 2;
const engine::Color kPointsColour{255, 226, 140, 255};

void addFlash(Game& g, engine::Group& group, const HitLook& look) {
  auto& eng = g.eng();
  auto flash = eng.addImage(group, "images/fx/hit-flash.png", look.flashSize, look.flashSize);
  flash->blendMode = engine::BlendMode::Add;
  if (reduceMotionOn(g)) {
    flash->alpha = 0;
    eng.transition().to(flash, {.values = {.alpha = kCalmFlashPeak},
                                .time = kCalmFlashStepMs,
                                .onComplete = [&eng, weak = engine::DisplayWeak(flash)] {
                                  if (auto f = weak.lock(); f && f->alive())
                                    eng.transition().to(
                                        f, {.values = {.alpha = 0}, .time = kCalmFlashStepMs});
                                }});
    return;
  }
  flash->alpha = kFlashPeak;
  flash->xScale = flash->yScale = kFlashStartScale;
  eng.transition().to(flash, {.values = {.alpha = 0, .xScale = 1.0, .yScale = 1.0},
                              .time = kFlashMs,
                              .easing = engine::Easing::OutQuad});
}

// Where the label stands in the effect's group: above the hit, moved in from a side, the top or
// the bottom (a rock may be hit just off the screen) just far enough that it stays whole on the
// screen for all of its rise.
std::pair<double, double> pointsPlace(const engine::Engine& eng, const engine::Group& group,
                                      const engine::Text& label) {
  const double halfW = label.width() / 2, halfH = label.height() / 2;
  const double left = kPointsMargin + halfW, right = eng.contentWidth() - kPointsMargin - halfW;
  const double worldX = left <= right ? std::clamp(group.x, left, right) : group.x;
  const double top = kPointsMargin + halfH + kPointsRise,
               bottom = eng.contentHeight() - kPointsMargin - halfH;
  const double worldY = std::clamp(group.y - kPointsLift, top, std::max(top, bottom));
  return {worldX - group.x, worldY - group.y};
}

void addPoints(Game& g, engine::Group& group, int points) {
  auto& eng = g.eng();
  std::string text = "+";
  text += std::to_string(points);
  auto label = eng.addText(group, text, 0, -kPointsLift, "space age", kPointsSize);
  label->setFillColor(kPointsColour);
  std::tie(label->x, label->y) = pointsPlace(eng, group, *label);
  eng.transition().to(label, {.values = {.y = label->y - kPointsRise},
                              .time = kPointsMs,
                              .easing = engine::Easing::OutQuad});
  eng.transition().to(
      label, {.values = {.alpha = 0}, .time = kPointsFadeMs, .delay = kPointsMs - kPointsFadeMs});
}

}  // namespace

engine::DisplayWeak showRockHit(GameScene& scene, double x, double y, RockSize size, int points) {
  Game& g = scene.game;
  auto& eng = g.eng();
  const HitLook& look = lookOf(size);
  auto group = eng.addGroup(eng.stage());
  group->setTag("myName", "hitEffect");
  group->x = x;
  group->y = y;

  fx::DebrisLook debris;
  debris.texture = "images/fx/debris.png";
  debris.pieces = look.pieces;
  debris.sizeMin = look.pieceMin;
  debris.sizeMax = look.pieceMax;
  debris.speedMin = look.speedMin;
  debris.speedMax = look.speedMax;
  // Mostly the rock's own greys, now and then a glowing ember.
  debris.tints = {
      {200, 196, 190, 255}, {150, 146, 140, 255}, {255, 170, 90, 255}, {176, 170, 162, 255}};
  // The pieces' own numbers come from the place and the moment, never from the game's
  // generator: the game plays out the same with or without them.
  const auto seed = static_cast<uint64_t>(std::llround(x * 1000)) * 0x100000001B3ull ^
                    static_cast<uint64_t>(std::llround(y * 1000)) * 0x9E3779B1ull ^
                    static_cast<uint64_t>(std::llround(g.gameClockMs()));
  eng.create<fx::DebrisBurst>(*group, debris, seed);
  addFlash(g, *group, look);
  addPoints(g, *group, points);

  eng.timer().after(kHitEffectMs, [weak = engine::DisplayWeak(group)] {
    if (auto e = weak.lock(); e && e->alive()) e->removeSelf();
  });
  return group;
}

}  // namespace game
