/*
 * Captures one game at a time as a starting state plus a timed list of inputs, then hands the
 * result over and writes it to the data folder. begin() takes the starting state and hooks
 * callbacks into the engine's touches, devices and interruption events; these all pass through
 * add(), which stamps the time. end() unhooks them and moves the recording into the Game, where
 * the save functions read it. Only one recording is under way at once, and beginning another
 * discards one that was not ended.
 */
#include "game/game_recorder.h"

#include <cstdio>
#include <filesystem>

#include "engine/printable_text.h"
#include "game/build_settings.h"
#include "game/game.h"
#include "game/recording_file.h"
#include "game/settings_panel.h"

namespace game {

RecordingStart startOf(Game& g) {
  auto& eng = g.eng();
  RecordingStart s;
  s.appUs = eng.appNowUs();
  s.gameUs = eng.nowUs();
  // Whole seconds are subtracted: 12,500,000 us of app time at wall clock 1000 gives 988.
  s.wallClockAtStart = eng.wallClockSeconds() - s.appUs / 1000000;
  s.seed = g.rng.lastSeed();
  s.draws = g.rng.drawsSinceSeed();
  s.meteorTicks = g.spawn.meteorTicks;
  s.energyBallTicks = g.spawn.energyBallTicks;
  s.asteroidTicks = g.spawn.asteroidTicks;
  // Kept relative to the game clock; without a due time it stays 0.
  if (auto due = g.spawn.meteorTimer->dueUs()) s.spawnDueUs = *due - s.gameUs;
  s.highScore = g.record.highScore;
  s.startingLives = g.settings.startingLives;
  s.reduceMotion = g.settings.reduceMotion;
  s.interrupted = eng.interrupted();
  auto held = eng.devices().held();
  s.keys = held.keys;
  s.buttons = held.buttons;
  s.padConnected = held.padConnected;
  s.axis = held.axis;
  s.axisY = held.axisY;
  auto down = eng.input().down();
  s.touches = down.touches;
  s.sent = down.sent;
  for (auto& [source, control] : g.devices.held) s.heldSources.push_back(source);
  s.steerKeys = g.devices.steerKeys;
  s.steerPad = g.devices.steerPad;
  s.settings = g.playerSettings.toJson();
  s.settingsOpen = g.settingsPanel != nullptr;
  return s;
}

// The engine's callbacks hold this object's address, so they must go before it does; a Game still
// being recorded has to outlive the recorder.
GameRecorder::~GameRecorder() { stopListening(); }

void GameRecorder::begin(Game& g) {
  stopListening();
  current_.reset();
  touchIds_.clear();
  if (g.watching()) return;
  // A settings panel open as the game starts is built afresh, as a watch of this game builds
  // it: whatever the old one was in the middle of (a finger on one of its buttons, a key being
  // awaited) is left behind in both, so the game plays the same when it is watched.
  if (g.settingsPanel) {
    // Must precede startOf(), which notes whether a panel is open, and the hooks below.
    closeSettings(g);
    openSettings(g);
  }
  game_ = &g;
  current_ = std::make_unique<GameRecording>();
  current_->version = build::kVersion;
  current_->start = startOf(g);
  // Touches already down keep their place, under the recording's own numbers.
  std::map<int64_t, std::pair<double, double>> touches;
  // The map runs in ascending engine id, so ids 7 and 9 become 0 and 1, and the next new touch
  // gets 2.
  for (auto& [id, at] : current_->start.touches) {
    int64_t own = static_cast<int64_t>(touchIds_.size());
    touchIds_[id] = own;
    touches[own] = at;
  }
  current_->start.touches = std::move(touches);

  auto& eng = g.eng();
  eng.touchTap = [this](engine::TouchPhase phase, int64_t id, double x, double y) {
    auto it = touchIds_.find(id);
    // Entries are not erased during a game, so the map's size is always the next unused number.
    if (it == touchIds_.end())
      it = touchIds_.emplace(id, static_cast<int64_t>(touchIds_.size())).first;
    RecordedInput in;
    in.kind = RecordedInput::Kind::Touch;
    in.phase = phase;
    in.id = it->second;
    in.x = x;
    in.y = y;
    add(in);
    return false;
  };
  eng.devices().observe = [this](const engine::DeviceEvent& e) {
    RecordedInput in;
    in.kind = RecordedInput::Kind::Device;
    in.device = e;
    add(in);
  };
  interruptions_ =
      eng.runtime().addEventListener("appState", [this](const engine::RuntimeEvent& e) {
        // Only the onset is recorded; the event with 0 adds nothing.
        if (e.number("interrupted") == 0) return;
        RecordedInput in;
        in.kind = RecordedInput::Kind::Interruption;
        add(in);
      });
}

// Times count from the start: app time 5,250,000 in a game begun at 5,000,000 is stored as
// 250,000. Inputs stay in arrival order, which the packed form needs, since it stores gaps and its
// reader refuses negative ones.
void GameRecorder::add(RecordedInput in) {
  if (!current_ || !game_) return;
  in.atUs = game_->eng().appNowUs() - current_->start.appUs;
  current_->input.push_back(in);
}

void GameRecorder::end(Game& g) {
  if (!current_) return;
  stopListening();
  current_->finalScore = g.record.currentScore.value_or(0);
  current_->lengthUs = g.eng().appNowUs() - current_->start.appUs;
  // The move empties current_, so recording() turns false and a second end() does nothing.
  g.finishedRecording = std::shared_ptr<const GameRecording>(std::move(current_));
}

// Can be called repeatedly. It leaves current_ alone so that end() can still complete it, and
// clears game_ last because the engine is reached through it.
void GameRecorder::stopListening() {
  interruptions_.reset();
  if (!game_) return;
  auto& eng = game_->eng();
  eng.touchTap = nullptr;
  eng.devices().observe = nullptr;
  game_ = nullptr;
}

bool saveFinishedRecording(Game& g, const std::string& relative) {
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "quarrox: the game's recording is not kept: %s\n", why.c_str());
    return false;
  };
  if (!g.finishedRecording) return fail("no game has been recorded");
  if (g.settings.dataDir.empty()) return fail("there is no data folder");
  if (!plainRelativePath(relative)) {
    std::string why = "\"";
    why += engine::printableText(relative);
    return fail(why + "\" is not a plain file name");
  }
  std::string error;
  std::string path = (std::filesystem::path(g.settings.dataDir) / relative).string();
  if (!writeRecordingFile(path, *g.finishedRecording, error)) return fail(error);
  return true;
}

std::string keepFinishedRecording(Game& g) {
  // Checked here so that these ordinary cases return quietly, without the message a failed save
  // prints.
  if (!g.finishedRecording || g.finishedRecording->finalScore <= 0 || g.settings.dataDir.empty())
    return "";
  // Named by the wall clock as the game ended; a second game in the same second gets -2, -3...
  const std::string stem = "recordings/game-" + std::to_string(g.eng().wallClockSeconds());
  std::error_code ec;
  for (int n = 1; n < 100; ++n) {
    std::string name = stem;
    if (n > 1) {
      name += '-';
      name += std::to_string(n);
    }
    name += ".qrec";
    // An error while looking counts as "not there", leaving the save itself to report the trouble.
    if (std::filesystem::exists(std::filesystem::path(g.settings.dataDir) / name, ec)) continue;
    // Only the first free name is tried: a failed save ends the search.
    return saveFinishedRecording(g, name) ? name : "";
  }
  return "";
}

void dropKeptRecording(Game& g, const std::string& relative) {
  if (g.settings.dataDir.empty() || !plainRelativePath(relative)) return;
  std::error_code ec;
  // With the error code passed and ignored, a file already gone or not removable goes unreported.
  std::filesystem::remove(std::filesystem::path(g.settings.dataDir) / relative, ec);
}

}  // namespace game
