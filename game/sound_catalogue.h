#pragma once
#include "engine/audio.h"

namespace game {

// The eleven sounds, loaded once at start-up and kept for the whole run.
struct Sounds {
  engine::AudioHandle bgm, bgm2, countdownBeep, buttonClick, fire, meteorSound, energyballMove,
      thrust, shipEx, asteroidEx, metballEx;
};

}  // namespace game
