#pragma once
// Reverb and echo for the music. Both treat their input as one period of a
// loop that repeats for ever, so the tail of the end rings into the start and
// the result loops without a seam.

#include "tools/assetgen/audio.h"

namespace assetgen {

struct ReverbSettings {
  double room = 0.8;     // 0..1: longer tail
  double damping = 0.4;  // 0..1: darker tail
};

// Wet signal only.
Stereo loopedReverb(const Stereo& in, const ReverbSettings& settings);
// Echoes that bounce between the channels; wet signal only.
Stereo loopedPingPong(const Stereo& in, double delaySeconds, double feedback, double toneHz);

}  // namespace assetgen
