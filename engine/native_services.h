#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/overlay.h"

namespace engine {

class Engine;

struct AlertEvent {
  std::string action;  // "clicked" or "cancelled"
  int index = 0;       // 1-based button index when clicked
};

// The device's services: native alert, store page, end of the app, vibration, idle timer,
// status bar, multitouch and orientation. Every request is recorded in the call log.
class NativeServices : public Overlay {
 public:
  explicit NativeServices(Engine& engine);
  ~NativeServices() override;
  void showAlert(const std::string& title, const std::string& message,
                 const std::vector<std::string>& buttons,
                 std::function<void(const AlertEvent&)> listener);
  bool alertOpen() const;
  // Answers the open alert: 1-based button index, or 0 to dismiss it. False when none is open.
  bool answerAlert(int index);
  // Opens the store page of an Android package; false when the identifier is malformed.
  bool showStorePage(const std::string& androidPackage, const std::vector<std::string>& stores);
  void requestExit();
  void vibrate();
  void setIdleTimer(bool enabled);
  void setStatusBarHidden(bool hidden);
  void setMultitouch(bool enabled);
  std::string orientation() const;  // "landscapeRight" on desktop
  // Opens an https address with the system's URL opener; anything else is refused.
  bool openUrl(const std::string& url);

  bool overlayActive() const override;
  void drawOverlay(RenderContext& ctx) override;
  bool overlayTouch(const TouchEvent& event) override;
  bool overlayBack() override;

 private:
  struct Impl;
  Engine& engine_;
  Impl* impl_;
};

}  // namespace engine
