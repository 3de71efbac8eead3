#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app_state.h"
#include "engine/device_input.h"
#include "engine/touch_event.h"

namespace app {

// One input of a replay script, due at `t` ms of app time: a touch, the answer to the open
// alert (1-based button, 0 dismisses it), a key, the gamepad, or what the platform tells the
// app (focus, visibility, background).
struct ScriptInput {
  enum class Kind { Touch, Alert, Key, Pad, App, Text };
  enum class PadAction { Connect, Disconnect, Axis, Button };
  double t = 0;
  Kind kind = Kind::Touch;
  engine::TouchPhase phase = engine::TouchPhase::Began;
  int64_t id = 0;
  double x = 0, y = 0;
  int alert = 0;
  engine::Key key = engine::Key::Left;
  bool down = false;
  PadAction pad = PadAction::Connect;
  engine::PadButton button = engine::PadButton::A;
  double value = 0;       // the left stick's x (or y), -1..1
  bool vertical = false;  // the stick's y ("lefty") rather than its x
  engine::AppEvent app = engine::AppEvent::FocusLost;
  std::string text;  // typed on the keyboard
};

struct ScriptScreenshot {
  double t = 0;
  std::string file;
};

// A replay script: the wall clock at t = 0, the end of the run, the input in time order,
// and the moments of trace lines and screenshots (both sorted by time).
struct Script {
  static constexpr int64_t kDefaultClock = 1767225600;
  int64_t clock = kDefaultClock;
  double until = 0;
  // Pixels of the off-screen frame that screenshots save; 0 x 0 is the content size.
  int screenWidth = 0, screenHeight = 0;
  std::vector<ScriptInput> input;
  std::vector<double> snapshots;
  std::vector<ScriptScreenshot> screenshots;
};

struct ScriptResult {
  std::optional<Script> script;
  std::string error;  // one line naming the file, the field and the index; "" when read
};

// Reads and checks a script; nothing is run. `name` is how the file is named in messages.
ScriptResult parseScriptText(const std::string& text, const std::string& name);
// Bytes a script file may hold, checked before it is parsed (a long replay is a few MiB).
inline constexpr long kMaxScriptBytes = 64L << 20;
ScriptResult readScript(const std::string& path);

}  // namespace app
