/*
 * Replays a recorded game by putting its starting state into the running game, opening the scene
 * and feeding it the recorded input on the app clock. Construction saves the game's own state,
 * diverts live input and arms a timer; startScene then swaps the state in, and deliverDue and
 * scheduleNext take turns until the input runs out. Live touches and device events go to the
 * player object, which can hold the watch or ask for its end. Whichever way it ends, endPlayback
 * takes the player out of the game, restores the saved state and, if the scene had started, leaves
 * it for the earlier screen.
 */
#include "game/recording_player.h"

#include <cstdio>

#include "engine/audio.h"
#include "game/build_settings.h"
#include "game/channel_plan.h"
#include "game/game.h"
#include "game/player_settings_file.h"
#include "game/recording_file.h"
#include "game/scene_pause.h"
#include "game/screen_menu.h"
#include "game/settings_panel.h"
#include "game/spawns.h"
#include "game/watch_overlay.h"

namespace game {

namespace {

constexpr engine::Micros kSecondUs = 1000000;
constexpr engine::Micros kFrameUs = engine::Engine::kFrameUs;

// The % operator keeps the sign of its left side: for v = -3 and m = 10 it gives -3, and this
// gives 7.
engine::Micros positiveMod(engine::Micros v, engine::Micros m) { return ((v % m) + m) % m; }

// The flow's step back to where the watch began.
Cause causeBackFrom(Screen from) {
  return from == Screen::Scores ? Cause::WatchOver : Cause::DemoOver;
}

}  // namespace

RecordingPlayer::RecordingPlayer(Game& g, std::shared_ptr<const GameRecording> recording,
                                 PlayMode mode, std::string initials, Screen from)
    : g_(g),
      recording_(std::move(recording)),
      mode_(mode),
      initials_(std::move(initials)),
      from_(from) {
  auto& eng = g.eng();
  // Everything startScene overwrites is copied here first, while it is still the game's own.
  saved_.seed = g.rng.lastSeed();
  saved_.draws = g.rng.drawsSinceSeed();
  saved_.meteorTicks = g.spawn.meteorTicks;
  saved_.energyBallTicks = g.spawn.energyBallTicks;
  saved_.asteroidTicks = g.spawn.asteroidTicks;
  // Only the place within a second is kept, since the time spent watching is not known yet;
  // restoreGame works out the next due time from it.
  if (auto due = g.spawn.meteorTimer->dueUs()) saved_.spawnPhaseUs = positiveMod(*due, kSecondUs);
  saved_.record = g.record;
  saved_.startingLives = g.settings.startingLives;
  saved_.reduceMotion = g.settings.reduceMotion;
  saved_.held = eng.devices().held();
  saved_.settings = g.playerSettings;
  if (auto* menu = g.flow.shown<MenuScreen>()) saved_.menuToggle = menu->toggle;
  // Starting from what is already held keeps a key that was down before the watch from counting as
  // a new press.
  live_.setHeld(saved_.held);

  // From now on the player's input is the watch's, never the recorded game's.
  eng.touchTap = [this](engine::TouchPhase p, int64_t id, double x, double y) {
    return liveTouch(p, id, x, y);
  };
  eng.devices().divert = [this](const engine::DeviceEvent& e) { return liveDevice(e); };
  armStart();
}

RecordingPlayer::~RecordingPlayer() {
  // The task and both hooks capture this object, so none may outlive it.
  auto& eng = g_.eng();
  if (task_) eng.clock().app().cancel(task_);
  eng.touchTap = nullptr;
  eng.devices().divert = nullptr;
}

// The recorded game began at some point within its frame; it begins here at that point too,
// a frame or two from now, with the timetables' seconds where they were.
void RecordingPlayer::armStart() {
  auto& eng = g_.eng();
  const auto& s = recording_->start;
  // Taking a 10000 us frame as an example, with gameUs 25000 and now 12000: the difference 13000
  // leaves 3000, plus one frame is 13000. The scene then starts at 25000, at the same 5000 us into
  // a frame as the recorded one.
  engine::Micros wait = positiveMod(s.gameUs - eng.nowUs(), kFrameUs) + kFrameUs;
  startTimer_ = eng.timer().after(static_cast<double>(wait) / 1000.0, [this] { startScene(); });
  // spawnDueUs counts from the recorded start, so the wait is added to it; the timers take
  // milliseconds.
  restartSpawnTimers(g_, static_cast<double>(wait + s.spawnDueUs) / 1000.0);
}

void RecordingPlayer::startScene() {
  auto& eng = g_.eng();
  // The screen it was asked from has gone meanwhile: nothing to come back to.
  if (g_.currentScreen() != from_) return requestEnd();
  const auto& s = recording_->start;
  // All of this must be in place before moveOn opens the scene: its constructor reads the best
  // score, and its shown() takes up the held controls.
  g_.rng.restore(s.seed, s.draws);
  g_.spawn.meteorTicks = s.meteorTicks;
  g_.spawn.energyBallTicks = s.energyBallTicks;
  g_.spawn.asteroidTicks = s.asteroidTicks;
  g_.record.highScore = s.highScore;
  g_.settings.startingLives = s.startingLives;
  g_.settings.reduceMotion = s.reduceMotion;
  // The game plays with the settings it was played with (bindings, levels); none is saved.
  if (s.settings.is_object()) {
    std::vector<std::string> problems;
    g_.playerSettings = readPlayerSettings(s.settings, problems);
    applyPlayerSettings(g_);
  }
  eng.devices().setHeld({s.keys, s.buttons, s.padConnected, s.axis, s.axisY});
  eng.input().setDown({s.touches, s.sent});
  g_.devices.held.clear();
  for (int64_t source : s.heldSources) g_.devices.held[source] = {};
  g_.devices.steerKeys = s.steerKeys;
  g_.devices.steerPad = s.steerPad;
  // The two zero points: recorded input is timed from the app clock, gameClockMs from the game
  // clock.
  startApp_ = eng.appNowUs();
  startGame_ = eng.nowUs();
  started_ = true;
  if (!silent() && g_.settings.soundEnabled) {
    auto& audio = eng.audio();
    audio.stop(channel::kGameMusic);
    playCue(g_, Cue::GameMusic);
    audio.pause(channel::kMenuMusic);
  }
  closeSettings(g_);
  if (s.settingsOpen) openSettings(g_);
  g_.flow.moveOn(from_, Cause::Replay);
  if (mode_ != PlayMode::Headless) overlay_ = std::make_unique<WatchOverlay>(g_, *this);
  // Input recorded at time 0 is given at once; this call also schedules the first later one.
  deliverDue();
}

// App time into the recorded game, less the time held. Started at 1000 with 200 held so far, 1500
// gives 300; during a hold it stays at the moment the hold began.
engine::Micros RecordingPlayer::cursorAt(engine::Micros appNow) const {
  if (holdSince_) appNow = *holdSince_;
  return appNow - startApp_ - heldUs_;
}

int64_t RecordingPlayer::wallClockSeconds() const {
  if (!started_) return g_.eng().wallClockSeconds();
  const auto& s = recording_->start;
  // The microseconds are summed before dividing, so part seconds carry over: appUs 700000 and a
  // cursor of 400000 add one whole second.
  return s.wallClockAtStart + (s.appUs + cursorAt(g_.eng().appNowUs())) / kSecondUs;
}

double RecordingPlayer::gameClockMs() const {
  const engine::Micros now = g_.eng().nowUs();
  if (!started_) return static_cast<double>(now) / 1000.0;
  // Held time is not subtracted here as it is in cursorAt; this relies on setPaused stopping the
  // game clock.
  return static_cast<double>(recording_->start.gameUs + (now - startGame_)) / 1000.0;
}

// Keeps at most one task, for the next input. Nothing is scheduled during a hold or after the last
// input; the game then plays on until its scene ends.
void RecordingPlayer::scheduleNext() {
  auto& app = g_.eng().clock().app();
  if (task_) app.cancel(task_);
  task_ = 0;
  if (holdSince_ || next_ >= recording_->input.size()) return;
  engine::Micros due = startApp_ + heldUs_ + recording_->input[next_].atUs;
  // An input already overdue is set for now, not for a time in the past.
  task_ = app.at(std::max(due, app.now()), [this] {
    // This task is already running, so its id is dropped before scheduleNext could try to cancel
    // it.
    task_ = 0;
    deliverDue();
  });
}

void RecordingPlayer::deliverDue() {
  auto& eng = g_.eng();
  const auto& input = recording_->input;
  const engine::Micros cursor = cursorAt(eng.appNowUs());
  // Gives everything due up to the cursor, in recorded order. next_ moves on before the input is
  // given, so none is given twice.
  while (next_ < input.size() && input[next_].atUs <= cursor && !holdSince_) {
    const RecordedInput& in = input[next_++];
    switch (in.kind) {
      case RecordedInput::Kind::Touch:
        eng.input().inject(in.phase, in.id, in.x, in.y);
        break;
      case RecordedInput::Kind::Device:
        eng.devices().apply(in.device);
        break;
      case RecordedInput::Kind::Interruption:
        pauseGame(g_);
        break;
    }
  }
  scheduleNext();
}

// Asking for the state already shown changes nothing. Letting go of a hold that was only wanted
// clears the wish and the overlay, as no clock was stopped yet.
void RecordingPlayer::setHolding(bool hold) {
  auto& eng = g_.eng();
  if (hold == holding() || !started_) return;
  holdWanted_ = false;
  if (hold) {
    // The recorded game's own pause counts down on the app clock: it runs on to its end.
    if (g_.pause.overlay) {
      holdWanted_ = true;
      if (overlay_) overlay_->showHolding(true);
      return;
    }
    holdSince_ = eng.appNowUs();
    eng.setPaused(true);
    scheduleNext();  // cancels what was due
  } else if (holdSince_) {
    // A hold from 5000 to 8000 adds 3000, and each remaining input falls due that much later.
    heldUs_ += eng.appNowUs() - *holdSince_;
    holdSince_.reset();
    eng.setPaused(false);
    scheduleNext();
  }
  if (overlay_) overlay_->showHolding(holding());
}

void RecordingPlayer::holdWhenItCan() {
  if (!holdWanted_ || g_.pause.overlay) return;
  // Cleared first because holding() counts the wish: otherwise setHolding(true) would see no
  // change and return.
  holdWanted_ = false;
  setHolding(true);
}

bool RecordingPlayer::liveTouch(engine::TouchPhase phase, int64_t id, double x, double y) {
  if (mode_ == PlayMode::Demo) {
    if (phase == engine::TouchPhase::Began) requestEnd();
    return true;
  }
  if (overlay_) overlay_->touch(phase, id, x, y);
  return true;
}

bool RecordingPlayer::liveDevice(const engine::DeviceEvent& e) {
  using Kind = engine::DeviceEvent::Kind;
  auto& eng = g_.eng();
  // What the player holds is tracked apart, and handed back when the watch ends.
  engine::DeviceInput::Held before = live_.held();
  live_.apply(e);
  const bool pressed = (e.kind == Kind::Key && e.down && !before.keys.count(e.key)) ||
                       (e.kind == Kind::PadButton && e.down && live_.padButtonDown(e.button) &&
                        !before.buttons.count(e.button));
  if (e.kind == Kind::Key && e.key == engine::Key::F11) {
    if (pressed) eng.toggleFullscreen();
    return true;
  }
  if (mode_ == PlayMode::Demo) {
    // The stick must pass half its travel, so a slight drift does not end the demo.
    const bool stick = e.kind == Kind::PadAxis && std::abs(live_.padAxisValue()) > 0.5;
    if (pressed || stick) requestEnd();
    return true;
  }
  // A headless run takes the events too, but acts on none of them beyond the fullscreen key.
  if (mode_ != PlayMode::Watch || !pressed) return true;
  const bool leave = (e.kind == Kind::Key && e.key == engine::Key::Escape) ||
                     (e.kind == Kind::PadButton && e.button == engine::PadButton::B);
  const bool hold =
      (e.kind == Kind::Key &&
       (e.key == engine::Key::P || e.key == engine::Key::Space || e.key == engine::Key::Return)) ||
      (e.kind == Kind::PadButton &&
       (e.button == engine::PadButton::Start || e.button == engine::PadButton::A));
  if (leave)
    requestEnd();
  else if (hold)
    setHolding(!holding());
  return true;
}

// Ending destroys this object, so it waits for a task of its own, which captures the game and not
// the player. Repeated requests make only one task.
void RecordingPlayer::requestEnd() {
  if (endAsked_) return;
  endAsked_ = true;
  Game& g = g_;
  g.eng().clock().app().after(0, [&g] { endPlayback(g, true); });
}

void RecordingPlayer::liveInterruption() {
  if (mode_ == PlayMode::Demo) return requestEnd();
  if (mode_ == PlayMode::Watch) setHolding(true);
}

// The game's own state as it was before the watch: generator, timetables, settings, what the
// player holds; the screens after it find nothing of the recorded game.
void RecordingPlayer::restoreGame() {
  auto& eng = g_.eng();
  // A hold is released first, or the engine would stay paused on the screen that follows.
  if (holdSince_) {
    holdSince_.reset();
    eng.setPaused(false);
  }
  if (task_) eng.clock().app().cancel(task_);
  task_ = 0;
  startTimer_.reset();
  g_.rng.restore(saved_.seed, saved_.draws);
  g_.spawn.meteorTicks = saved_.meteorTicks;
  g_.spawn.energyBallTicks = saved_.energyBallTicks;
  g_.spawn.asteroidTicks = saved_.asteroidTicks;
  // Finds the next moment with the saved place in the second: phase 300000 at now 5450000 gives
  // 850000, so it is due at 6300000. A result of 0 becomes a full second, so no tick comes at
  // once.
  engine::Micros first = positiveMod(saved_.spawnPhaseUs - eng.nowUs(), kSecondUs);
  restartSpawnTimers(g_, static_cast<double>(first == 0 ? kSecondUs : first) / 1000.0);
  g_.record = saved_.record;
  g_.settings.startingLives = saved_.startingLives;
  g_.settings.reduceMotion = saved_.reduceMotion;
  closeSettings(g_);  // a panel the recorded game opened
  g_.playerSettings = saved_.settings;
  applyPlayerSettings(g_);
  // What the player holds now, not what was held at the start: keys pressed or released during the
  // watch are counted.
  eng.devices().setHeld(live_.held());
  eng.input().setDown({});
  g_.devices.held.clear();
  g_.devices.steerKeys.clear();
  g_.devices.steerPad.clear();
  eng.touchTap = nullptr;
  eng.devices().divert = nullptr;
}

std::string startPlayback(Game& g, std::shared_ptr<const GameRecording> recording, PlayMode mode,
                          const std::string& initials) {
  if (!recording) return "no recording";
  if (recording->version != build::kVersion) return "recorded with version " + recording->version;
  if (g.player) return "a recording is already playing";
  Screen from = g.currentScreen();
  // Asks the flow's rules without moving, so a refusal leaves everything untouched.
  if (nextScreen(from, Cause::Replay) != Screen::Scene) return "nothing can be watched from here";
  g.player = std::make_unique<RecordingPlayer>(g, std::move(recording), mode, initials, from);
  return "";
}

std::string startPlaybackFile(Game& g, const std::string& path, PlayMode mode,
                              const std::string& initials) {
  LoadedRecording loaded = readRecordingFile(path);
  if (!loaded.recording) return loaded.problem;
  return startPlayback(g, std::make_shared<const GameRecording>(std::move(*loaded.recording)), mode,
                       initials);
}

void endPlayback(Game& g, bool leftEarly) {
  if (!g.player) return;
  // Held here until the screen it came from is up again; the game no longer plays it.
  if (!leftEarly && g.player->onGameEnd) g.player->onGameEnd();
  // With g.player empty, a second call returns at once, and the scene's end below no longer finds
  // a watch.
  std::unique_ptr<RecordingPlayer> player = std::move(g.player);
  auto& p = *player;
  // Read before restoreGame, which replaces the record holding this score. Leaving early gives no
  // score.
  g.playbackScore =
      leftEarly ? std::nullopt : std::optional<double>(g.record.currentScore.value_or(0));
  const bool started = p.started_;
  p.overlay_.reset();
  p.restoreGame();
  if (!started) return;  // the screen it came from is still up
  if (!p.silent() && g.settings.soundEnabled) {
    auto& audio = g.eng().audio();
    audio.stop(channel::kGameMusic);
    audio.resume(channel::kMenuMusic);
  }
  g.flow.moveOn(Screen::Scene, causeBackFrom(p.from_));
  // The scene's end wrote its lives into the record: the game's own comes back.
  g.record = p.saved_.record;
  // This menu was opened anew by the move above, so its toggle is put back by hand.
  if (auto* menu = g.flow.shown<MenuScreen>()) menu->toggle = p.saved_.menuToggle;
}

}  // namespace game
