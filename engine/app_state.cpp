/*
 * Names app events and finds them by name through one shared table, and folds each event into the
 * flags of lasting interruptions.
 */
#include "engine/app_state.h"

#include <utility>

namespace engine {
namespace {
// An event without a row here gets the name "" and cannot be found by name.
constexpr std::pair<AppEvent, const char*> kNames[] = {
    {AppEvent::FocusLost, "focusLost"},   {AppEvent::FocusGained, "focusGained"},
    {AppEvent::Hidden, "hidden"},         {AppEvent::Shown, "shown"},
    {AppEvent::Background, "background"}, {AppEvent::Foreground, "foreground"},
    {AppEvent::ClockGap, "clockGap"},
};
}  // namespace

const char* appEventName(AppEvent event) {
  for (auto& [e, name] : kNames)
    if (e == event) return name;
  return "";
}

// The match is exact, case included: "hidden" finds Hidden, "Hidden" finds nothing.
std::optional<AppEvent> appEventByName(const std::string& name) {
  for (auto& [e, n] : kNames)
    if (name == n) return e;
  return std::nullopt;
}

// Flags are set, not counted, and independent: after Hidden, Background, Shown, background still
// holds, so any() stays true.
void Interruptions::apply(AppEvent event) {
  switch (event) {
    case AppEvent::FocusLost:
      unfocused = true;
      break;
    case AppEvent::FocusGained:
      unfocused = false;
      break;
    case AppEvent::Hidden:
      hidden = true;
      break;
    case AppEvent::Shown:
      hidden = false;
      break;
    case AppEvent::Background:
      background = true;
      break;
    case AppEvent::Foreground:
      background = false;
      break;
    case AppEvent::ClockGap:
      break;
  }
}

}  // namespace engine
