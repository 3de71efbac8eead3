#pragma once
// The game's short sound effects: clicks, beeps, the shot and the explosions.
// Each returns the sound before levelling.

#include "tools/assetgen/audio.h"

namespace assetgen {

Stereo buttonClick();         // < 0.2 s
Stereo countdownBeep();       // < 0.2 s
Stereo shipBackChime();       // < 0.4 s, the ship back in the field
Stereo laserShot();           // < 0.3 s
Stereo rockExplosion();       // < 0.8 s, a medium rock
Stereo largeRockExplosion();  // < 1 s
Stereo smallRockExplosion();  // < 0.5 s
Stereo shipExplosion();       // < 1.6 s
Stereo bonusExplosion();      // < 1.6 s, meteor or energy ball destroyed
Stereo meteorWhoosh();        // about 4 s
Stereo thrustLoop();          // a short pass that repeats seamlessly
Stereo energyHumLoop();       // repeats seamlessly

}  // namespace assetgen
