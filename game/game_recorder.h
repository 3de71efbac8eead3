#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/runtime_events.h"
#include "engine/scoped.h"
#include "game/game_recording.h"

namespace game {
class Game;

// Records each game while it is played: from the scene's opening, the state the game began
// from and every touch, key, pad report and interruption at the app time it took effect; at
// the scene's end the finished game is handed over (Game::finishedRecording). A watched game
// is not recorded again.
class GameRecorder {
 public:
  GameRecorder() = default;
  ~GameRecorder();
  GameRecorder(const GameRecorder&) = delete;
  GameRecorder& operator=(const GameRecorder&) = delete;

  // At the very start of a scene, before it builds anything.
  void begin(Game& g);
  // As the scene ends: the recording is complete with the game's final score.
  void end(Game& g);
  bool recording() const { return current_ != nullptr; }
  // The game being recorded (nullptr between games).
  const GameRecording* current() const { return current_.get(); }

 private:
  void add(RecordedInput in);
  void stopListening();
  Game* game_ = nullptr;
  std::unique_ptr<GameRecording> current_;
  std::map<int64_t, int64_t> touchIds_;  // the engine's touch ids to the recording's own
  engine::ScopedListener interruptions_;
};

// The state the game begins from now (the scene is about to open).
RecordingStart startOf(Game& g);

// Saves the last finished game under the data folder at `relative` (a plain relative path
// such as "recordings/2026-12-26-1.qrec"): written whole and renamed into place. False with
// one line on standard error when there is no finished game, no data folder, the path is not
// plain, or the write fails; nothing the player had is touched then.
bool saveFinishedRecording(Game& g, const std::string& relative);

// Saves the last finished game under a new name in "recordings/" of the data folder and gives
// that name (relative to the folder); "" when it is not kept (a game without points never
// enters the table, or the save failed).
std::string keepFinishedRecording(Game& g);
// Removes a recording kept that way which no entry came to name.
void dropKeptRecording(Game& g, const std::string& relative);

}  // namespace game
