// The engine's pause: the game clock stands while the game holds it or the app is
// interrupted; keys the engine answers itself (fullscreen, the back action).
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
  if (interruptions_ == before) return;  // a repeat of what the app already knew
  updateFreeze();
  RuntimeEvent e;
  e.name = "appState";
  e.texts = {{"event", appEventName(event)}};
  e.numbers = {{"interrupted", interruptions_.any() ? 1 : 0}};
  runtime_.dispatchEvent(e);
}

void Engine::updateFreeze() {
  bool freeze = pauseHeld_ || interruptions_.any();
  if (freeze == clock_.frozen()) return;
  if (freeze) {
    clock_.setFrozen(true);
    if (audio_) audio_->hold(true);
  } else {
    if (audio_) audio_->hold(false);
    clock_.setFrozen(false);
  }
}

void Engine::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  calls_->record(now(), "fullscreen", {{"on", fullscreen_}});
  backend_->setFullscreen(fullscreen_);
}

bool Engine::onDeviceEvent(const DeviceEvent& e) {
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
