#pragma once
#include <nlohmann/json.hpp>

namespace game {
class Game;

// "settings.json" in the data folder: the player's own settings (player_settings.h).
inline constexpr const char* kSettingsFile = "settings.json";

// Reads the player's settings at start-up and puts them in force. A missing file means the
// defaults; a damaged one is moved aside by the store, and a file with values the game cannot
// use keeps a copy aside and starts those values from their defaults, each in one line.
void loadPlayerSettings(Game& g);
// Saves the settings whole (atomically, like the record) and puts them in force.
void savePlayerSettings(Game& g);
// Puts the settings in force: the music and effects levels of the channels.
void applyPlayerSettings(Game& g);

// Every setting as it is in force now, defaults filled in (the bindings: the player's own).
nlohmann::json settingsInForce(const Game& g);

// The calm version of the game's effects: the player's choice, else the platform's wish.
bool reduceMotionOn(const Game& g);
// The length of one pass of a blink whose usual pass takes `usualMs`: with reduce motion a
// pass takes at least kCalmBlinkMs, so the text changes about once a second, not three times.
inline constexpr double kCalmBlinkMs = 1000;
double blinkPassMs(const Game& g, double usualMs);
// A buzz of the device and the pad for a hit, unless the player turned haptics off.
void buzzForHit(Game& g);

}  // namespace game
