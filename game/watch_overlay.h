#pragma once
#include <memory>

#include "engine/display_types.h"
#include "engine/runtime_events.h"
#include "engine/touch_event.h"
#include "game/content_frame.h"
#include "game/shown.h"

namespace game {
class Game;
class RecordingPlayer;

// What a watched game shows above the scene: a "REPLAY" badge with the entry's initials and
// the watch's own two buttons (pause or go on, leave), or for the menu's demo the
// "DEMO - TAP TO PLAY" banner. It stays above everything the scene adds.
class WatchOverlay {
 public:
  WatchOverlay(Game& g, RecordingPlayer& player);
  ~WatchOverlay();
  WatchOverlay(const WatchOverlay&) = delete;
  WatchOverlay& operator=(const WatchOverlay&) = delete;

  // A touch of the watching player (never the recorded one's).
  void touch(engine::TouchPhase phase, int64_t id, double x, double y);
  void showHolding(bool holding);

  // Where the two buttons are, for the player's touches.
  // Between the slider and the round buttons, clear of the score labels at the top.
  static constexpr double kHoldX = 196, kLeaveX = 284, kButtonsY = 274;
  static constexpr double kButtonW = 80, kButtonH = 26;
  // Each takes touches on a thumb-sized band around what it draws.
  static constexpr double kTouchH = kMinHitSize;

 private:
  Game& g_;
  RecordingPlayer& player_;
  engine::ScopedListener onTop_;
  Shown<engine::Group> group_;
  std::shared_ptr<engine::Text> holdLabel_, pausedTitle_;
};

}  // namespace game
