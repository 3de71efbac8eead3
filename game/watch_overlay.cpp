/*
 * Draws one group on the stage over a watched game and passes the watcher's touches to the player
 * object. The constructor picks the demo banner or the replay badge with its buttons, and a frame
 * listener then keeps the group in front. Requests go out through touch(); the visible pause state
 * comes back through showHolding(), which touch() does not call itself.
 */
#include "game/watch_overlay.h"

#include <cmath>

#include "engine/engine.h"
#include "game/content_frame.h"
#include "game/game.h"
#include "game/recording_player.h"

namespace game {

namespace {

constexpr engine::Color kInk{255, 255, 255, 255};
constexpr engine::Color kBadge{200, 40, 40, 255};
constexpr engine::Color kShade{0, 0, 0, 255};

// Edges count as inside. With a half width of 40, the pause button takes x 156 to 236 and the
// leave button 244 to 324, so one touch cannot hit both.
bool inside(double x, double y, double cx, double cy) {
  return std::fabs(x - cx) <= WatchOverlay::kButtonW / 2 &&
         std::fabs(y - cy) <= WatchOverlay::kTouchH / 2;
}

void addButton(engine::Engine& eng, engine::Group& group, double x, const char* label,
               std::shared_ptr<engine::Text>* text) {
  auto back = eng.addRect(group, x, WatchOverlay::kButtonsY, WatchOverlay::kButtonW,
                          WatchOverlay::kButtonH);
  back->fillColor = kShade;
  back->alpha = 0.6;
  back->strokeColor = kInk;
  back->strokeWidth = 1;
  auto t = eng.addText(group, label, x, WatchOverlay::kButtonsY, "ui-bold", 12);
  t->setFillColor(kInk);
  if (text) *text = t;
}

}  // namespace

WatchOverlay::WatchOverlay(Game& g, RecordingPlayer& player) : g_(g), player_(player) {
  auto& eng = g.eng();
  group_ = eng.addGroup(eng.stage());
  group_->setTag("myName", "watchOverlay");
  // A demo makes no buttons or title, so holdLabel_ and pausedTitle_ stay null and showHolding()
  // has to test them.
  if (player.mode() == PlayMode::Demo) {
    auto band = eng.addRect(*group_, kCentreX, 250, kContentWidth, 40);
    band->fillColor = kShade;
    band->alpha = 0.55;
    auto banner = eng.addText(*group_, "DEMO - TAP TO PLAY", kCentreX, 250, "space age", 24);
    banner->setFillColor(kInk);
  } else {
    std::string badge = "REPLAY";
    if (!player.initials().empty()) badge += "  " + player.initials();
    // Centred 30 below the buttons' centre: they end at y 287 and the badge, 22 high, starts at
    // 293.
    auto back = eng.addRect(*group_, kCentreX, kButtonsY + 30, 168, 22);
    back->fillColor = kBadge;
    back->alpha = 0.85;
    auto text = eng.addText(*group_, badge, kCentreX, kButtonsY + 30, "space age", 16);
    text->setFillColor(kInk);
    addButton(eng, *group_, kHoldX, "PAUSE", &holdLabel_);
    addButton(eng, *group_, kLeaveX, "LEAVE", nullptr);
    pausedTitle_ = eng.addText(*group_, "PAUSED", kCentreX, kCentreY, "space age", 40);
    pausedTitle_->isVisible = false;
  }
  // Rocks, meteors and explosions go on the stage as the game plays: the overlay stays on top.
  onTop_ = eng.runtime().addEnterFrame([this](const engine::FrameEvent&) {
    if (group_) group_->toFront();
    player_.holdWhenItCan();
  });
}

// Members go in reverse order, so group_ leaves the stage with all it holds before onTop_ is
// destroyed.
WatchOverlay::~WatchOverlay() = default;

void WatchOverlay::touch(engine::TouchPhase phase, int64_t, double x, double y) {
  if (phase != engine::TouchPhase::Began) return;
  if (inside(x, y, kHoldX, kButtonsY))
    player_.setHolding(!player_.holding());
  else if (inside(x, y, kLeaveX, kButtonsY))
    player_.requestEnd();
}

void WatchOverlay::showHolding(bool holding) {
  if (holdLabel_) holdLabel_->setText(holding ? "GO ON" : "PAUSE");
  if (pausedTitle_) pausedTitle_->isVisible = holding;
}

}  // namespace game
