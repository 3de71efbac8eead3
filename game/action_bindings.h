#pragma once
#include <array>
#include <optional>
#include <string>

#include "engine/device_input.h"

namespace game {

// What the player does in play, each bound to one key and one pad button.
enum class Action { Left, Right, Thrust, Fire, Pause };
inline constexpr Action kActions[] = {Action::Left, Action::Right, Action::Thrust, Action::Fire,
                                      Action::Pause};

// "left", "right", "thrust", "fire", "pause": the names the settings file keeps.
const char* actionName(Action action);
std::optional<Action> actionByName(const std::string& name);

// The keys and pad buttons the play controls answer to: one key and one pad button per action,
// which the player may rebind, and beside them the long-standing second keys (A and D turn, W
// thrusts, Escape pauses, the right mouse button fires, the right trigger thrusts), each as
// long as the player has not bound it to another action.
class ActionBindings {
 public:
  // The defaults: arrows, Up, Space and P; the D-pad, B, A and Start.
  ActionBindings();
  static engine::Key defaultKey(Action action);
  static engine::PadButton defaultPad(Action action);

  engine::Key key(Action action) const { return keys_[index(action)]; }
  engine::PadButton pad(Action action) const { return pads_[index(action)]; }

  // Binds the key (or button) to the action. An action that had it takes this action's old
  // one, so every action keeps exactly one. False (nothing changes) for a key the game cannot
  // give an action: one without a name, or F11 (fullscreen).
  bool bindKey(Action action, engine::Key key);
  bool bindPad(Action action, engine::PadButton button);
  // The same by name ("f", "left shift", "dpup"); false for a name that is no key or button.
  bool bindKeyByName(Action action, const std::string& keyName);
  bool bindPadByName(Action action, const std::string& buttonName);

  // The action a key or pad button drives now, if any.
  std::optional<Action> actionOfKey(engine::Key key) const;
  std::optional<Action> actionOfPad(engine::PadButton button) const;
  // Whether a key (or pad button) of the action is held now.
  bool keyHeld(Action action, const engine::DeviceInput& in) const;
  bool padHeld(Action action, const engine::DeviceInput& in) const;

  bool operator==(const ActionBindings& other) const = default;

 private:
  static size_t index(Action action) { return static_cast<size_t>(action); }
  std::array<engine::Key, 5> keys_;
  std::array<engine::PadButton, 5> pads_;
};

}  // namespace game
