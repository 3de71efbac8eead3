#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/native_alert.h"
#include "engine/overlay.h"

namespace engine {

class Engine;

// The device's services: native alert, store page, end of the app, vibration, idle timer,
// status bar, multitouch and orientation. Every request is recorded in the call log with
// its arguments; headless nothing leaves the process (no page opens, nothing buzzes).
class NativeServices : public Overlay {
 public:
  explicit NativeServices(Engine& engine);
  ~NativeServices() override;
  NativeServices(const NativeServices&) = delete;
  NativeServices& operator=(const NativeServices&) = delete;

  // Opens at once (or after the alerts already waiting) and returns at once; the listener
  // gets "clicked" with the 1-based button, or "cancelled" (Escape, the back action).
  void showAlert(const std::string& title, const std::string& message,
                 const std::vector<std::string>& buttons,
                 std::function<void(const AlertEvent&)> listener);
  bool alertOpen() const;
  // The alert shown now (nullptr: none) and how many wait behind it.
  const AlertContent* currentAlert() const;
  size_t alertsWaiting() const;
  // Answers the open alert: 1-based button index, or 0 to dismiss it. False when none is open.
  [[nodiscard]] bool answerAlert(int index);
  // Where a button of the open alert is, in content units (for tapping it).
  std::optional<Vec2> alertButtonCentre(int index) const;
  int alertPressedButton() const;
  // The button of the open alert ringed for keys and pads (0: none); see NativeAlert.
  int alertFocus() const;
  void setAlertFocus(int index);

  // Opens the store page of an Android package; false when the identifier is malformed,
  // no listed store can be served, or the page could not be opened.
  [[nodiscard]] bool showStorePage(const std::string& androidPackage,
                                   const std::vector<std::string>& stores);
  // Ends the main loop after the current callback.
  void requestExit();
  void vibrate();
  // Keeps the display from dimming or locking while the game runs.
  void keepScreenAwake(bool awake);
  void setStatusBarHidden(bool hidden);
  void setMultitouch(bool enabled);
  std::string orientation() const;  // "landscapeRight" on desktop
  // Opens an https address with the system's URL opener, in the form safeHttpsUrl gives;
  // anything that breaks its rule is refused.
  [[nodiscard]] bool openUrl(const std::string& url);

  bool overlayActive() const override;
  void drawOverlay(RenderContext& ctx) override;
  bool overlayTouch(const TouchEvent& event) override;
  bool overlayBack() override;

 private:
  struct Impl;
  bool inWindow() const;
  bool launch(const std::string& url);
  Engine& engine_;
  Impl* impl_;
};

}  // namespace engine
