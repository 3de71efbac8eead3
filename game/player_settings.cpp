/*
 * Converts between the JSON settings table and PlayerSettings. Reading sorts the table into
 * checked fields, the two binding tables and a remainder of unknown keys; writing lays the set
 * values over that remainder. Both directions walk the same key arrays and member pointers, so a
 * setting's name and its field are paired by index alone.
 */
#include "game/player_settings.h"

#include <cmath>

#include "engine/device_input.h"

namespace game {
namespace {

using nlohmann::json;

constexpr const char* kVolumeKeys[] = {"musicVolume", "effectsVolume"};
constexpr const char* kSwitchKeys[] = {"haptics", "reduceMotion", "edgeControls", "leftHanded"};

std::optional<int> PlayerSettings::*volumeField(int i) {
  return i == 0 ? &PlayerSettings::musicVolume : &PlayerSettings::effectsVolume;
}
// The order must follow kSwitchKeys: index 2 is edgeControls in both. Reordering only one would
// read and write values under the wrong names.
std::optional<bool> PlayerSettings::*switchField(int i) {
  static constexpr std::optional<bool> PlayerSettings::*kFields[] = {
      &PlayerSettings::haptics, &PlayerSettings::reduceMotion, &PlayerSettings::edgeControls,
      &PlayerSettings::leftHanded};
  return kFields[i];
}

bool isAction(const std::string& name) {
  for (const char* a : kBindableActions)
    if (name == a) return true;
  return false;
}

// Keeps the entries of a binding table whose names are good: for an action, a name the lookup
// knows; under any other name, whatever it holds (kept for whoever wrote it).
template <class Lookup>
json readBindings(const json& table, const std::string& key, Lookup known,
                  std::vector<std::string>& problems) {
  json out = json::object();
  auto it = table.find(key);
  if (it == table.end()) return out;
  // A table that is not an object is reported once under its own name and yields no bindings.
  if (!it->is_object()) {
    problems.push_back(key);
    return out;
  }
  for (auto e = it->begin(); e != it->end(); ++e) {
    if (!isAction(e.key())) {
      // Copied without a type check, so even a number survives here; boundIn therefore tests the
      // type again before it reads a string.
      out[e.key()] = e.value();
    } else if (e->is_string() && known(e->get<std::string>())) {
      out[e.key()] = *e;
    } else {
      problems.push_back(key + "." + e.key());
    }
  }
  return out;
}

std::optional<std::string> boundIn(const json& table, const std::string& action) {
  auto it = table.find(action);
  if (it == table.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::optional<std::string> PlayerSettings::keyFor(const std::string& action) const {
  return boundIn(keys, action);
}
std::optional<std::string> PlayerSettings::padFor(const std::string& action) const {
  return boundIn(pad, action);
}

void PlayerSettings::resetToDefaults() {
  // Moved out first because the assignment below replaces every member, unknown included. The
  // binding tables are emptied whole, with any entries under names that are not actions.
  json kept = std::move(unknown);
  *this = PlayerSettings{};
  unknown = std::move(kept);
}

json PlayerSettings::toJson() const {
  // Indexing by name would throw on a value such as a number or an array, so anything but an
  // object is replaced by an empty one.
  json out = unknown.is_object() ? unknown : json::object();
  for (int i = 0; i < 2; ++i)
    if (auto v = this->*volumeField(i)) out[kVolumeKeys[i]] = *v;
  for (int i = 0; i < 4; ++i)
    if (auto v = this->*switchField(i)) out[kSwitchKeys[i]] = *v;
  // An empty table is left out, so having no bindings adds no key to the file.
  if (!keys.empty()) out["keys"] = keys;
  if (!pad.empty()) out["pad"] = pad;
  return out;
}

PlayerSettings readPlayerSettings(const json& table, std::vector<std::string>& problems) {
  PlayerSettings s;
  // This case adds nothing to problems: the caller gets plain defaults.
  if (!table.is_object()) return s;
  // Everything is copied first and the known names are erased at the end, even those whose value
  // was refused. A bad value is thus reported but never written back by toJson.
  for (auto it = table.begin(); it != table.end(); ++it) s.unknown[it.key()] = it.value();

  for (int i = 0; i < 2; ++i) {
    auto it = table.find(kVolumeKeys[i]);
    if (it == table.end()) continue;
    // The range is tested before rounding: 99.6 is accepted and becomes 100, while 100.4 is
    // refused although it would round to 100 too.
    if (it->is_number() && it->get<double>() >= 0 &&
        it->get<double>() <= PlayerSettings::kMaxVolume)
      s.*volumeField(i) = static_cast<int>(std::lround(it->get<double>()));
    else
      problems.push_back(kVolumeKeys[i]);
  }
  for (int i = 0; i < 4; ++i) {
    auto it = table.find(kSwitchKeys[i]);
    if (it == table.end()) continue;
    if (it->is_boolean())
      s.*switchField(i) = it->get<bool>();
    else
      problems.push_back(kSwitchKeys[i]);
  }
  s.keys = readBindings(
      table, "keys", [](const std::string& n) { return engine::keyByName(n).has_value(); },
      problems);
  s.pad = readBindings(
      table, "pad", [](const std::string& n) { return engine::padButtonByName(n).has_value(); },
      problems);

  // What the game knows is held in its own fields: the rest is what it keeps unread.
  for (const char* k : kVolumeKeys) s.unknown.erase(k);
  for (const char* k : kSwitchKeys) s.unknown.erase(k);
  s.unknown.erase("keys");
  s.unknown.erase("pad");
  return s;
}

}  // namespace game
