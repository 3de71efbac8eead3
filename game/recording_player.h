#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/device_input.h"
#include "engine/scheduler.h"
#include "engine/timers.h"
#include "engine/touch_router.h"
#include "game/game_recording.h"
#include "game/player_settings.h"
#include "game/score_record.h"
#include "game/screen_flow.h"

namespace game {
class Game;
class WatchOverlay;

// How a recorded game is shown.
enum class PlayMode {
  Watch,     // in the window from the table: with its sound, "REPLAY", pause and leave
  Demo,      // behind the main menu's banner, silent; any input ends it
  Headless,  // from the command line: sound on the simulated clock, nothing on top
};

// Plays a recorded game in this game's own scene, on the game's clocks. From the screen that
// asks for it, it waits for the moment in the frame where the game began, puts back the state
// it began from (random generator, timetables, best score, what was held) and opens the
// scene, then gives the scene the recorded input at the app time it took effect. The player's
// own input meanwhile goes to the player (pause, leave) and never reaches the scene. At the
// end (the last life lost, or left early) the game's own state comes back as it was and the
// screen it came from opens again.
class RecordingPlayer {
 public:
  RecordingPlayer(Game& g, std::shared_ptr<const GameRecording> recording, PlayMode mode,
                  std::string initials, Screen from);
  ~RecordingPlayer();
  RecordingPlayer(const RecordingPlayer&) = delete;
  RecordingPlayer& operator=(const RecordingPlayer&) = delete;

  PlayMode mode() const { return mode_; }
  bool silent() const { return mode_ == PlayMode::Demo; }
  const GameRecording& recording() const { return *recording_; }
  const std::string& initials() const { return initials_; }
  // The recorded game's scene is up, since this game time.
  bool started() const { return started_; }
  engine::Micros startedAtGameUs() const { return startGame_; }
  // The wall clock and the game clock (ms) as the recorded game saw them.
  int64_t wallClockSeconds() const;
  double gameClockMs() const;
  // Whether the app was interrupted as the recorded game began.
  bool interruptedAtStart() const { return recording_->start.interrupted; }

  // The player's own pause: the recorded game and its input stand still. Not while the
  // recorded game's own pause is up (its 3-2-1 runs on the app clock).
  // Asked for while the recorded game's own pause is up, the hold begins as that pause ends
  // (it shows as held at once).
  bool holding() const { return holdSince_.has_value() || holdWanted_; }
  void setHolding(bool hold);
  void holdWhenItCan();
  // The score the played game ended with (when it has ended).
  std::optional<double> playedScore() const { return playedScore_; }

  // Called as the recorded game ends by itself, while its scene is still up.
  std::function<void()> onGameEnd;

  // Ends the watch right after the work at hand (the input that asked for it) is done.
  void requestEnd();

  // The player's own input while a recorded game plays (true: taken).
  bool liveTouch(engine::TouchPhase phase, int64_t id, double x, double y);
  bool liveDevice(const engine::DeviceEvent& e);
  // An interruption of the app itself while watching: the watch holds.
  void liveInterruption();

 private:
  friend void endPlayback(Game& g, bool leftEarly);
  void armStart();
  void startScene();
  void scheduleNext();
  void deliverDue();
  void restoreGame();
  void restartOwnSpawnTimers();
  engine::Micros cursorAt(engine::Micros appNow) const;

  Game& g_;
  std::shared_ptr<const GameRecording> recording_;
  PlayMode mode_;
  std::string initials_;
  Screen from_;
  bool started_ = false;
  bool endAsked_ = false;
  bool holdWanted_ = false;
  size_t next_ = 0;              // the next input to give
  engine::Micros startApp_ = 0;  // the app time the recorded game began here
  engine::Micros startGame_ = 0;
  engine::Micros heldUs_ = 0;  // app time spent holding
  std::optional<engine::Micros> holdSince_;
  std::optional<double> playedScore_;
  engine::Scheduler::TaskId task_ = 0;
  engine::ScopedTimer startTimer_;
  std::unique_ptr<WatchOverlay> overlay_;

  // What the game had before, given back at the end.
  struct Saved {
    int64_t seed = 0;
    uint64_t draws = 0;
    int meteorTicks = 0, energyBallTicks = 0, asteroidTicks = 0;
    engine::Micros spawnPhaseUs = 0;  // game time of a timetable second, modulo a second
    ScoreRecord record;
    int startingLives = 3;
    bool reduceMotion = false;
    engine::DeviceInput::Held held;
    int menuToggle = 0;
    PlayerSettings settings;
  } saved_;
  // The player's own keys and pad while watching: what they hold when the watch ends.
  engine::DeviceInput live_;
};

// Starts playing a recorded game from the screen that is up (`from`: the main menu or the
// table). Refuses, with the one line to show, a recording made by another build version.
// The returned text is empty when it started.
std::string startPlayback(Game& g, std::shared_ptr<const GameRecording> recording, PlayMode mode,
                          const std::string& initials = "");
// Reads a recording file and starts it; the one line to show when it cannot be watched.
std::string startPlaybackFile(Game& g, const std::string& path, PlayMode mode,
                              const std::string& initials = "");
// Ends the playing game (at its end or left early) and opens the screen it came from.
void endPlayback(Game& g, bool leftEarly);

}  // namespace game
