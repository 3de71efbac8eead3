#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/device_input.h"
#include "engine/display_types.h"
#include "engine/image_button.h"
#include "game/focus_ring.h"
#include "game/shown.h"

namespace game {
class Game;

// The settings screen: a panel over whatever is up (the main menu, or the PAUSED overlay),
// which stays as it was underneath and is back when the panel closes. Every change is in
// force at once and saved at once. Its buttons carry ids ("musicDown", "musicUp",
// "effectsDown", "effectsUp", "haptics", "reduceMotion", "edgeControls", "leftHanded",
// "key-<action>", "pad-<action>", "reset", "back"), so tests and the focus ring find them.
class SettingsPanel {
 public:
  explicit SettingsPanel(Game& g);
  ~SettingsPanel();
  SettingsPanel(const SettingsPanel&) = delete;
  SettingsPanel& operator=(const SettingsPanel&) = delete;

  // Keys and pad input while the panel is up: the awaited new key or button of a row, else
  // Escape or the pad's B go back, else the focus ring moves over the panel's buttons and
  // presses them. The panel takes every event, so nothing underneath moves.
  bool onDevice(const engine::DeviceEvent& e);

  std::shared_ptr<engine::ImageButton> button(const std::string& id) const;
  // The row waiting for its new key ("key-fire") or pad button ("pad-fire"); "" for none.
  const std::string& awaiting() const { return awaiting_; }

 private:
  void build();
  void addButton(const std::string& id, const char* label, const char* image, double w, double h,
                 double x, double y, double labelSize,
                 void (SettingsPanel::*onRelease)(const std::string& id));
  std::shared_ptr<engine::Text> addLabel(const std::string& text, double x, double y, double size,
                                         bool left);
  void refresh();
  void changed();

  void stepVolume(const std::string& id);
  void flip(const std::string& id);
  void startRebind(const std::string& id);
  void rebind(const std::string& action, bool pad, const std::string& name);
  void reset(const std::string& id);
  void back(const std::string& id);

  Game& g_;
  // Over the screen below: the ring goes round the panel's buttons (volumes first), never the
  // buttons of the screen underneath.
  FocusScope focus_{g_};
  Shown<engine::Group> group_;
  std::map<std::string, std::shared_ptr<engine::ImageButton>> buttons_;
  std::shared_ptr<engine::Text> title_, musicValue_, effectsValue_, prompt_;
  std::string awaiting_;
};

// Opens the settings panel over what is up (nothing when it is already open).
void openSettings(Game& g);
// Closes it; what was underneath is as it was.
void closeSettings(Game& g);

// The key or pad button an action has now, by name: the player's own, else the default.
std::string boundKeyName(const Game& g, const std::string& action);
std::string boundPadName(const Game& g, const std::string& action);

}  // namespace game
