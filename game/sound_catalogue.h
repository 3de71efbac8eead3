#pragma once
#include <functional>
#include <vector>

#include "engine/audio.h"

namespace game {

// The eleven sounds, loaded once at start-up and kept for the whole run.
struct Sounds {
  engine::AudioHandle bgm, bgm2, countdownBeep, buttonClick, fire, meteorSound, energyballMove,
      thrust, shipEx, asteroidEx, metballEx;
  // The rock's burst for a large and a small rock (a medium one's is asteroidEx): deeper and
  // longer the bigger the rock. Either falls back to asteroidEx when its file is missing.
  engine::AudioHandle asteroidExLarge, asteroidExSmall;
  // The chime of the ship coming back after a hit.
  engine::AudioHandle shipBack;

  // Loads all eleven in their fixed order, then the two takes of the burst: the two music tracks as
  // streams, the cues whole. The energy ball's hum channel is turned down to its planned volume on
  // the way. A file that cannot be read leaves its handle empty, and every play of it is then
  // refused (silence).
  void load(engine::Audio& audio);
  // The same loads as steps of a file each, to be run in their order (load() runs them at once):
  // a page runs one per task so that the browser stays responsive while the cues are decoded.
  // The steps refer to this object and to `audio`, which must outlive them.
  std::vector<std::function<void()>> loadSteps(engine::Audio& audio);
};

}  // namespace game
