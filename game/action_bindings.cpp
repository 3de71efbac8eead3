/*
 * Maps keys and pad buttons to actions and back through one slot per action, with fixed second
 * inputs that count only while no action has them in its slot. Binding swaps slots, so two actions
 * don't share a key, and both the lookups by input and the held checks rely on that.
 */
#include "game/action_bindings.h"

namespace game {

namespace {

using engine::Key;
using engine::PadButton;

// This table and the two below are indexed by the action's number, so their order must match the
// values of Action.
constexpr const char* kNames[] = {"left", "right", "thrust", "fire", "pause"};
constexpr Key kDefaultKeys[] = {Key::Left, Key::Right, Key::Up, Key::Space, Key::P};
constexpr PadButton kDefaultPads[] = {PadButton::DpLeft, PadButton::DpRight, PadButton::B,
                                      PadButton::A, PadButton::Start};

// The second keys, kept beside the bindings.
struct Second {
  Key key;
  Action action;
};
constexpr Second kSecondKeys[] = {{Key::A, Action::Left},
                                  {Key::D, Action::Right},
                                  {Key::W, Action::Thrust},
                                  {Key::Escape, Action::Pause},
                                  {Key::MouseRight, Action::Fire}};
constexpr PadButton kSecondThrust = PadButton::RightTrigger;

template <class T, size_t N>
void bindIn(std::array<T, N>& slots, size_t at, T value) {
  // Binding Left to Space from the defaults gives Fire the left arrow in exchange. The old
  // slots[at] has to be read before it is overwritten, and a value no slot holds, such as a second
  // key, just replaces it.
  for (auto& slot : slots)
    if (slot == value) slot = slots[at];  // the other action takes this one's old binding
  slots[at] = value;
}

}  // namespace

const char* actionName(Action action) { return kNames[static_cast<size_t>(action)]; }

std::optional<Action> actionByName(const std::string& name) {
  for (Action a : kActions)
    if (name == actionName(a)) return a;
  return std::nullopt;
}

ActionBindings::ActionBindings() {
  for (Action a : kActions) {
    keys_[index(a)] = defaultKey(a);
    pads_[index(a)] = defaultPad(a);
  }
}

Key ActionBindings::defaultKey(Action action) { return kDefaultKeys[index(action)]; }
PadButton ActionBindings::defaultPad(Action action) { return kDefaultPads[index(action)]; }

bool ActionBindings::bindKey(Action action, Key key) {
  // Keys without a name are refused, and so is F11; the bindings then stay as they were.
  if (*engine::keyName(key) == '\0' || key == Key::F11) return false;
  bindIn(keys_, index(action), key);
  return true;
}

bool ActionBindings::bindPad(Action action, PadButton button) {
  bindIn(pads_, index(action), button);
  return true;
}

bool ActionBindings::bindKeyByName(Action action, const std::string& keyName) {
  auto key = engine::keyByName(keyName);
  return key && bindKey(action, *key);
}

bool ActionBindings::bindPadByName(Action action, const std::string& buttonName) {
  auto button = engine::padButtonByName(buttonName);
  return button && bindPad(action, *button);
}

std::optional<Action> ActionBindings::actionOfKey(Key key) const {
  for (Action a : kActions)
    if (keys_[index(a)] == key) return a;
  // Reached only when no slot holds the key: with D bound to Fire, D no longer gives Right.
  for (const auto& s : kSecondKeys)
    if (s.key == key) return s.action;
  return std::nullopt;
}

std::optional<Action> ActionBindings::actionOfPad(PadButton button) const {
  for (Action a : kActions)
    if (pads_[index(a)] == button) return a;
  if (button == kSecondThrust) return Action::Thrust;
  return std::nullopt;
}

bool ActionBindings::keyHeld(Action action, const engine::DeviceInput& in) const {
  if (in.keyDown(key(action))) return true;
  // A second key counts only if the lookup still gives it to this action, so a rebound key doesn't
  // trigger two.
  for (const auto& s : kSecondKeys)
    if (s.action == action && in.keyDown(s.key) && actionOfKey(s.key) == action) return true;
  return false;
}

bool ActionBindings::padHeld(Action action, const engine::DeviceInput& in) const {
  if (in.padButtonDown(pad(action))) return true;
  return action == Action::Thrust && in.padButtonDown(kSecondThrust) &&
         actionOfPad(kSecondThrust) == action;
}

}  // namespace game
