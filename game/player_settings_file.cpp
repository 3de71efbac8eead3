/*
 * Carries the player's settings between the record store, g.playerSettings and the running game.
 * Loading and saving both end in applyPlayerSettings, which works out the channel levels, bindings
 * and control placement again from the current values. The functions after it answer questions
 * about the settings in force, defaults included.
 */
#include "game/player_settings_file.h"

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/call_log.h"
#include "engine/native_services.h"
#include "game/channel_plan.h"
#include "game/control_placement.h"
#include "game/game.h"
#include "game/scene.h"

namespace game {

void loadPlayerSettings(Game& g) {
  auto loaded = g.recordStore.load(kSettingsFile);
  std::vector<std::string> problems;
  g.playerSettings = loaded ? readPlayerSettings(*loaded, problems) : PlayerSettings{};
  // Refused values are missing from playerSettings, so the next save drops them from the file.
  // Their names are joined for the message, as in "musicVolume, keys.fire".
  if (!problems.empty()) {
    std::string named;
    for (auto& p : problems) named += (named.empty() ? "" : ", ") + p;
    g.recordStore.keepCopyAside(
        kSettingsFile, "holds values this game cannot use (" + named + "); using their defaults");
  }
  applyPlayerSettings(g);
}

void savePlayerSettings(Game& g) {
  // A watched game's own settings are in force while it plays, never saved as the player's.
  if (g.watching()) return applyPlayerSettings(g);
  nlohmann::json table = g.playerSettings.toJson();
  auto& eng = g.eng();
  // Must come before the save, which moves the table away.
  eng.calls().record(eng.now(), "save", {{"file", kSettingsFile}, {"record", table}});
  (void)g.records().save(kSettingsFile, std::move(table));
  applyPlayerSettings(g);
}

void applyPlayerSettings(Game& g) {
  auto& audio = g.eng().audio();
  // The double conversion prevents an integer division: 70 gives 0.7, where integers would give 0.
  const double music = g.playerSettings.music() / double(PlayerSettings::kMaxVolume);
  const double effects = g.playerSettings.effects() / double(PlayerSettings::kMaxVolume);
  for (int ch = 1; ch <= engine::AudioMixer::kChannels; ++ch) {
    const bool isMusic = ch == channel::kMenuMusic || ch == channel::kGameMusic;
    audio.setLevel(isMusic ? music : effects, ch);
  }
  // The play controls: the default keys and buttons, with the player's own on top.
  g.bindings = {};
  // Since the bindings were just reset, an action the player no longer rebinds falls back to its
  // default.
  for (Action a : kActions) {
    if (auto key = g.playerSettings.keyFor(actionName(a))) g.bindings.bindKeyByName(a, *key);
    if (auto button = g.playerSettings.padFor(actionName(a))) g.bindings.bindPadByName(a, *button);
  }
  if (auto* scene = g.scene()) placeControls(*scene);
}

// Unlike toJson, this fills in the default for each unset volume and switch; keys and pad still
// hold only the player's own entries.
nlohmann::json settingsInForce(const Game& g) {
  const PlayerSettings& p = g.playerSettings;
  return {{"musicVolume", p.music()},
          {"effectsVolume", p.effects()},
          {"haptics", p.hapticsOn()},
          {"reduceMotion", reduceMotionOn(g)},
          {"edgeControls", p.edges()},
          {"leftHanded", p.leftHandedOn()},
          {"keys", p.keys},
          {"pad", p.pad}};
}

bool reduceMotionOn(const Game& g) {
  // A choice made by the player wins even when it is false; the game-wide setting counts only
  // while none is made.
  return g.playerSettings.reduceMotion.value_or(g.settings.reduceMotion);
}

double blinkPassMs(const Game& g, double usualMs) {
  // Reduced motion can only lengthen a pass: one already at kCalmBlinkMs or slower keeps its usual
  // time.
  return reduceMotionOn(g) && usualMs < kCalmBlinkMs ? kCalmBlinkMs : usualMs;
}

void buzzForHit(Game& g) {
  if (g.playerSettings.hapticsOn()) g.eng().native().vibrate();
}

}  // namespace game
