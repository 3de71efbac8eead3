#pragma once
#include <optional>
#include <string>

namespace engine {

// What the platform tells the app about its window or its place on the device. ClockGap is a
// moment the app did not run at all (the machine slept, the process was stopped): over at once,
// but an interruption all the same.
enum class AppEvent { FocusLost, FocusGained, Hidden, Shown, Background, Foreground, ClockGap };

const char* appEventName(AppEvent event);
std::optional<AppEvent> appEventByName(const std::string& name);

// The interruptions that last now: while any does, nobody is playing.
struct Interruptions {
  bool unfocused = false, hidden = false, background = false;
  void apply(AppEvent event);  // ClockGap leaves them as they are
  bool any() const { return unfocused || hidden || background; }
  // Nothing of the app can be seen: there is no point in drawing.
  bool unseen() const { return hidden || background; }
  bool operator==(const Interruptions&) const = default;
};

}  // namespace engine
