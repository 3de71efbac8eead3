#pragma once
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The actions a key or a pad button can be bound to, by the names the settings file uses.
inline constexpr std::array<const char*, 5> kBindableActions = {"left", "right", "thrust", "fire",
                                                                "pause"};

// The player's own choices, as "settings.json" holds them. Each value is kept only where it is
// set (read from the file, or changed by the player), so a file written back holds exactly the
// keys that were set; what is not set falls back to its default. Keys of the file that this
// game does not know are kept as they were and written back.
struct PlayerSettings {
  static constexpr int kMaxVolume = 100;  // percent
  static constexpr int kVolumeStep = 10;  // the settings screen's step

  std::optional<int> musicVolume, effectsVolume;  // 0..100
  std::optional<bool> haptics, reduceMotion, edgeControls, leftHanded;
  // Action name -> key or pad button name, for the actions the player rebound. Entries under
  // names that are not actions are kept as they were.
  nlohmann::json keys = nlohmann::json::object();
  nlohmann::json pad = nlohmann::json::object();
  // Keys of the file that are none of the above, as they were read.
  nlohmann::json unknown = nlohmann::json::object();

  int music() const { return musicVolume.value_or(kMaxVolume); }
  int effects() const { return effectsVolume.value_or(kMaxVolume); }
  bool hapticsOn() const { return haptics.value_or(true); }
  bool edges() const { return edgeControls.value_or(false); }
  bool leftHandedOn() const { return leftHanded.value_or(false); }
  // The key or pad button name bound to an action by the player; nullopt for the default.
  std::optional<std::string> keyFor(const std::string& action) const;
  std::optional<std::string> padFor(const std::string& action) const;

  // Back to the defaults: every value the game knows is unset (unknown keys stay).
  void resetToDefaults();

  // The table to save: the unknown keys and every value that is set.
  nlohmann::json toJson() const;
};

// Reads a settings table. A value of the wrong type or out of range is left unset (its
// default holds) and named in `problems` ("musicVolume", "keys.fire", ...); a key or pad name
// is checked against the names the game knows.
PlayerSettings readPlayerSettings(const nlohmann::json& table, std::vector<std::string>& problems);

}  // namespace game
