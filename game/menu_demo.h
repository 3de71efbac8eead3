#pragma once
#include <cstdint>
#include <memory>

#include "engine/timers.h"
#include "game/game_recording.h"

namespace game {
class Game;

// After this long on the main menu without input, the demo plays.
inline constexpr double kDemoIdleMs = 30000;

// Watches the main menu for a spell without any input (a touch, a key, the pad) and then
// plays the demo over it: the best game of the table that this build can play, else the short
// game shipped with it. Checked once a second; ends with the menu.
class MenuDemo {
 public:
  explicit MenuDemo(Game& g);
  MenuDemo(const MenuDemo&) = delete;
  MenuDemo& operator=(const MenuDemo&) = delete;

 private:
  void check();
  Game& g_;
  uint64_t seen_;
  double quietSince_;
  engine::ScopedTimer timer_;
};

// The game the demo plays now; nullptr when there is none this build can play.
std::shared_ptr<const GameRecording> demoRecording(Game& g);

// The shipped demo, in the assets folder.
inline constexpr const char* kShippedDemo = "recordings/demo.qrec";

}  // namespace game
