/*
 * Carries out the game's requests to the device and passes them to the engine's call log. Alerts
 * and the overlay calls go to one NativeAlert, so what the game shows, what is drawn and what a
 * touch answers share the same state. Opening pages depends on opensDevices(), the haptics and the
 * screen saver on inWindow(); logging depends on neither, so a headless run still leaves its
 * trace. Page requests are logged after the attempt because their entry holds the outcome.
 */
#include "engine/native_services.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/call_log.h"
#include "engine/engine.h"
#include "engine/font_cache.h"
#include "engine/native_checks.h"
#include "engine/native_haptics.h"
#include "engine/printable_text.h"
#include "engine/safe_url.h"

namespace engine {

// Owned by NativeServices through a raw pointer and deleted in its destructor, which is why
// copying is disabled.
struct NativeServices::Impl {
  Impl(FontCache& fonts, double contentW, double contentH) : alert(fonts, contentW, contentH) {}
  NativeAlert alert;
  NativeHaptics haptics;
};

// Fonts and content size are taken from the engine here, so both must be ready before the services
// are built.
NativeServices::NativeServices(Engine& engine)
    : engine_(engine),
      impl_(new Impl(engine.fonts(), engine.letterbox().contentWidth,
                     engine.letterbox().contentHeight)) {}
NativeServices::~NativeServices() { delete impl_; }

// Devices may be allowed while SDL's video is not running, so both are asked.
bool NativeServices::inWindow() const {
  return engine_.opensDevices() && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void NativeServices::showAlert(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons,
                               std::function<void(const AlertEvent&)> listener) {
  engine_.calls().record(engine_.now(), "alert",
                         {{"title", title}, {"message", message}, {"buttons", buttons}});
  impl_->alert.show(AlertContent{title, message, buttons}, std::move(listener));
}

bool NativeServices::alertOpen() const { return impl_->alert.isOpen(); }
const AlertContent* NativeServices::currentAlert() const { return impl_->alert.current(); }
size_t NativeServices::alertsWaiting() const { return impl_->alert.waiting(); }
bool NativeServices::answerAlert(int index) { return impl_->alert.answer(index); }
std::optional<Vec2> NativeServices::alertButtonCentre(int index) const {
  return impl_->alert.buttonCentre(index);
}
int NativeServices::alertPressedButton() const { return impl_->alert.pressed(); }
int NativeServices::alertFocus() const { return impl_->alert.focus(); }
void NativeServices::setAlertFocus(int index) { impl_->alert.setFocus(index); }

// The address is checked before the headless exit, so a refused one gives false there too. An
// accepted one counts as opened in a headless run.
bool NativeServices::launch(const std::string& url) {
  std::optional<std::string> safe = safeHttpsUrl(url);
  if (!safe) return false;
  if (!engine_.opensDevices()) return true;  // headless runs never open anything
  if (SDL_OpenURL(safe->c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot open %s: %s\n", engine_.options().appName.c_str(),
                 printableText(*safe).c_str(), printableText(SDL_GetError()).c_str());
    return false;
  }
  return true;
}

bool NativeServices::showStorePage(const std::string& id, const std::vector<std::string>& stores) {
  // The desktop can show Google Play's web page only.
  bool served = stores.empty() || std::find(stores.begin(), stores.end(), "google") != stores.end();
  bool opened = false;
  std::string url;
  // An empty store list means no restriction. If no store fits or the name is malformed, url stays
  // empty and the log entry carries no "url".
  if (served && isAndroidPackageName(id)) {
    url = googlePlayUrl(id);
    opened = launch(url);
  }
  // The arguments are put together only while the log is recording.
  if (engine_.calls().recording()) {
    nlohmann::json args = {{"id", id}, {"stores", stores}, {"opened", opened}};
    if (!url.empty()) args["url"] = url;
    engine_.calls().record(engine_.now(), "storePage", args);
  }
  return opened;
}

bool NativeServices::openUrl(const std::string& url) {
  bool opened = launch(url);
  // Logs the address as the caller gave it, not the form that safeHttpsUrl returned.
  engine_.calls().record(engine_.now(), "openUrl", {{"url", url}, {"opened", opened}});
  return opened;
}

void NativeServices::requestExit() {
  engine_.calls().record(engine_.now(), "exit");
  engine_.requestExit();
}

void NativeServices::vibrate() {
  engine_.calls().record(engine_.now(), "vibrate");
  if (inWindow()) impl_->haptics.buzz();
  // A player on a gamepad feels it in the pad.
  auto& pad = engine_.devices();
  // The pad does not depend on inWindow(). Its rumble is a second log entry, after "vibrate".
  if (pad.padConnected()) {
    constexpr double kStrength = 0.8;
    constexpr int kMs = 250;
    engine_.calls().record(engine_.now(), "rumble", {{"strength", kStrength}, {"ms", kMs}});
    pad.rumble(kStrength, kMs);
  }
}

void NativeServices::keepScreenAwake(bool awake) {
  // Recorded as the idle timer it switches: awake means the idle timer is off.
  bool idleTimer = !awake;
  engine_.calls().record(engine_.now(), "idleTimer", {{"enabled", idleTimer}});
  if (!inWindow()) return;
  if (idleTimer)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

void NativeServices::setStatusBarHidden(bool hidden) {
  // A desktop window has no status bar.
  engine_.calls().record(engine_.now(), "statusBar", {{"hidden", hidden}});
}

void NativeServices::setMultitouch(bool enabled) {
  engine_.calls().record(engine_.now(), "multitouch", {{"enabled", enabled}});
  // Takes effect in headless runs as well, since it only changes the engine's own input state.
  engine_.input().multitouch = enabled;
}

std::string NativeServices::orientation() const { return "landscapeRight"; }

bool NativeServices::overlayActive() const { return impl_->alert.isOpen(); }
void NativeServices::drawOverlay(RenderContext& ctx) { impl_->alert.draw(ctx); }
bool NativeServices::overlayTouch(const TouchEvent& event) { return impl_->alert.touch(event); }
bool NativeServices::overlayBack() { return impl_->alert.back(); }

}  // namespace engine
