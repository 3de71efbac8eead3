#pragma once
// The synthesised instruments of the music. Each renders one note into a loop
// buffer, wrapping past the end to the start.

#include <cstddef>
#include <cstdint>

#include "tools/assetgen/audio.h"
#include "tools/assetgen/music.h"

namespace assetgen {

struct NoteOn {
  size_t start;     // first frame
  double held;      // seconds
  double freq;      // Hz
  double velocity;  // 0..1
  uint64_t seed;    // for noise
};

void playNote(Instrument instrument, Stereo& out, const NoteOn& note);

}  // namespace assetgen
