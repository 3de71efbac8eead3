// The engine's pause: the game clock stands while the game holds it; the channels also hold
// while the app cannot be seen. Keys the engine answers itself (fullscreen, the back action).
#include "engine/audio.h"
#include "engine/call_log.h"
#include "engine/engine.h"

namespace engine {

void Engine::setPaused(bool paused) {
  pauseHeld_ = paused;
  updateFreeze();
}

void Engine::reportApp(AppEvent event) {
  Interruptions before = interruptions_;
  interruptions_.apply(event);
  const bool gap = event == AppEvent::ClockGap;
  if (!gap && interruptions_ == before) return;  // a repeat of what the app already knew
  updateFreeze();
  RuntimeEvent e;
  e.name = "appState";
  e.texts = {{"event", appEventName(event)}};
  e.numbers = {{"interrupted", gap || interruptions_.any() ? 1 : 0}};
  runtime_.dispatchEvent(e);
}

// An interruption alone never stops the clock: the timed screens keep real time, and the game
// scene pauses itself through the "appState" event. Out of sight nothing is heard.
void Engine::updateFreeze() {
  const bool freeze = pauseHeld_;
  const bool hold = pauseHeld_ || interruptions_.unseen();
  if (freeze && !clock_.frozen()) clock_.setFrozen(true);
  if (audio_ && hold != audioHeld_) audio_->hold(hold);
  audioHeld_ = hold;
  if (!freeze && clock_.frozen()) clock_.setFrozen(false);
}

void Engine::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  calls_->record(now(), "fullscreen", {{"on", fullscreen_}});
  backend_->setFullscreen(fullscreen_);
}

bool Engine::onDeviceEvent(const DeviceEvent& e) {
  if (e.down && (e.kind == DeviceEvent::Kind::Key || e.kind == DeviceEvent::Kind::PadButton))
    playerGesture();
  if (e.kind != DeviceEvent::Kind::Key) return false;
  if (e.key == Key::F11) {
    if (e.down) toggleFullscreen();
    return true;
  }
  // An open alert takes Escape (and its release) for itself.
  if (e.key == Key::Escape && e.down) return backAction();
  return false;
}

}  // namespace engine
