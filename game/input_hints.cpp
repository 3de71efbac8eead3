/*
 * Chooses which family of controls the hints should name and turns single keys and pad buttons
 * into the words a hint prints. The last device used decides the family, and before any input the
 * presence of a keyboard does.
 */
#include "game/input_hints.h"

#include <cctype>

#include "game/game.h"

namespace game {

HintKind hintKind(Game& g) {
  switch (g.focus.lastDevice()) {
    case InputDevice::Keys:
      return HintKind::Keys;
    case InputDevice::Pad:
      return HintKind::Pad;
    case InputDevice::Touch:
      return HintKind::None;
    // Leaves the switch instead of returning, so that the keyboard check below decides.
    case InputDevice::None:
      break;
  }
  return g.eng().devices().keyboard ? HintKind::Keys : HintKind::None;
}

std::string keyLabel(engine::Key key) {
  using engine::Key;
  // Both Enter keys share one label, so these special names must be tested before the general path
  // upper-cases the engine's own name.
  if (key == Key::Return || key == Key::KeypadEnter) return "ENTER";
  if (key == Key::Escape) return "ESC";
  if (key == Key::MouseRight) return "RIGHT  CLICK";
  std::string s = engine::keyName(key);
  // The cast to unsigned char matters: toupper is undefined for a negative char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string padLabel(engine::PadButton button) {
  using engine::PadButton;
  switch (button) {
    case PadButton::A:
      return "A";
    case PadButton::B:
      return "B";
    case PadButton::X:
      return "X";
    case PadButton::Y:
      return "Y";
    case PadButton::Start:
      return "START";
    case PadButton::Back:
      return "BACK";
    case PadButton::DpLeft:
      return "D-PAD LEFT";
    case PadButton::DpRight:
      return "D-PAD RIGHT";
    case PadButton::DpUp:
      return "D-PAD UP";
    case PadButton::DpDown:
      return "D-PAD DOWN";
    case PadButton::LeftShoulder:
      return "LB";
    case PadButton::RightShoulder:
      return "RB";
    case PadButton::LeftTrigger:
      return "LT";
    case PadButton::RightTrigger:
      return "RT";
    case PadButton::LeftStick:
      return "L3";
    case PadButton::RightStick:
      return "R3";
  }
  return "";
}

}  // namespace game
