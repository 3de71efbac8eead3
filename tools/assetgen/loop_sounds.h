#pragma once
// The game's long and repeating sounds: the meteor's pass, the engine and the
// energy ball's hum. Each returns the sound before levelling.

#include "tools/assetgen/audio.h"

namespace assetgen {

Stereo meteorWhoosh();   // about 4 s, the time a meteor takes to cross
Stereo thrustLoop();     // a short pass that repeats seamlessly
Stereo energyHumLoop();  // repeats seamlessly

}  // namespace assetgen
