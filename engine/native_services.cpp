#include "engine/native_services.h"

#include "engine/engine.h"

namespace engine {

// Minimal stand-in; the full services (drawn alert, URL opener, haptics) replace it.
struct NativeServices::Impl {
  bool open = false;
  std::function<void(const AlertEvent&)> listener;
};

NativeServices::NativeServices(Engine& engine) : engine_(engine), impl_(new Impl) {}
NativeServices::~NativeServices() { delete impl_; }

void NativeServices::showAlert(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons,
                               std::function<void(const AlertEvent&)> listener) {
  engine_.calls().record(engine_.now(), "alert",
                         {{"title", title}, {"message", message}, {"buttons", buttons}});
  impl_->open = true;
  impl_->listener = std::move(listener);
}
bool NativeServices::alertOpen() const { return impl_->open; }
bool NativeServices::answerAlert(int index) {
  if (!impl_->open) return false;
  impl_->open = false;
  auto l = std::move(impl_->listener);
  if (l) l(index > 0 ? AlertEvent{"clicked", index} : AlertEvent{"cancelled", 0});
  return true;
}
bool NativeServices::showStorePage(const std::string& id, const std::vector<std::string>& stores) {
  engine_.calls().record(engine_.now(), "storePage", {{"id", id}, {"stores", stores}});
  return true;
}
void NativeServices::requestExit() {
  engine_.calls().record(engine_.now(), "exit");
  engine_.requestExit();
}
void NativeServices::vibrate() { engine_.calls().record(engine_.now(), "vibrate"); }
void NativeServices::setIdleTimer(bool) {}
void NativeServices::setStatusBarHidden(bool) {}
void NativeServices::setMultitouch(bool on) { engine_.input().multitouch = on; }
std::string NativeServices::orientation() const { return "landscapeRight"; }
bool NativeServices::openUrl(const std::string&) { return false; }
bool NativeServices::overlayActive() const { return impl_->open; }
void NativeServices::drawOverlay(RenderContext&) {}
bool NativeServices::overlayTouch(const TouchEvent&) { return impl_->open; }
bool NativeServices::overlayBack() { return answerAlert(0); }

}  // namespace engine
