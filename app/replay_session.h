#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/replay_script.h"

namespace game {
class Game;
}

namespace app {

// How a headless run is set up.
struct SessionSetup {
  std::string assetsDir;  // "" = the default folder (app/assets_location.h)
  std::string dataDir;    // "" = a fresh temporary folder, removed when the run ends
  int64_t clock = Script::kDefaultClock;  // wall clock at t = 0, epoch seconds
  bool recordCalls = false;               // keep the platform requests for a reader
  int screenWidth = 0, screenHeight = 0;  // off-screen frame in pixels; 0 = the content size
};

// One game built for a headless run: the engine on the simulated clock, the saved record in a
// folder of the run's own (never the player's real record unless asked for), and no advert
// server, so that nothing from outside changes what the run does.
class HeadlessSession {
 public:
  // nullptr with a one-line message when the folders cannot be used.
  static std::unique_ptr<HeadlessSession> create(const SessionSetup& setup, std::string& error);
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  game::Game& game() { return *game_; }
  const std::string& dataDir() const { return dataDir_; }

 private:
  HeadlessSession() = default;
  std::string dataDir_;
  bool ownsDataDir_ = false;
  std::unique_ptr<game::Game> game_;
};

}  // namespace app
