#pragma once
#include <string>

#include "engine/device_input.h"

namespace game {
class Game;

// Which controls the screens' hints name: the keys after a key, the pad's buttons after the
// pad, nothing after a touch. Before any input, the keys where there is a keyboard.
enum class HintKind { None, Keys, Pad };
HintKind hintKind(Game& g);

// How a hint (or a rebinding row) writes a key or pad button: "SPACE", "ENTER", "ESC",
// "LEFT SHIFT", "F"; "A", "START", "D-PAD UP", "RT".
std::string keyLabel(engine::Key key);
std::string padLabel(engine::PadButton button);

}  // namespace game
