#pragma once
// Stereo sample buffers and the last steps of every sound: level, edges,
// loop seam, and writing WAV (16-bit PCM) or MP3 files.

#include <cstddef>
#include <string>
#include <vector>

#include "tools/assetgen/output.h"

namespace assetgen {

inline constexpr int kRate = 44100;

inline size_t framesFor(double seconds) { return static_cast<size_t>(seconds * kRate + 0.5); }

struct Stereo {
  std::vector<float> left, right;

  explicit Stereo(size_t frames = 0) : left(frames), right(frames) {}
  size_t frames() const { return left.size(); }
  // Adds a frame; out-of-range frames are dropped.
  void add(size_t i, double l, double r) {
    if (i >= left.size()) return;
    left[i] += static_cast<float>(l);
    right[i] += static_cast<float>(r);
  }
  // Adds a frame, wrapping past the end to the start (for loops).
  void addWrapped(size_t i, double l, double r) {
    i %= left.size();
    left[i] += static_cast<float>(l);
    right[i] += static_cast<float>(r);
  }
  void mixIn(const Stereo& other, double gain);
};

double peakOf(const Stereo& s);
// Scales so that the loudest sample sits at `peakDb` dBFS.
void normalizeTo(Stereo& s, double peakDb);
// Scales the sound to `lufs` of perceived loudness (see loudness.h). Where the
// scaled peaks would pass `peakDb` dBFS they are rounded off softly and the
// level is measured again, so a spiky explosion can sit as loud as a steady tone.
void levelToLoudness(Stereo& s, double lufs, double peakDb);
double loudnessOf(const Stereo& s);
// Removes what lies below `hz` (a DC offset and slow drift) from a loop: the
// filter runs round the loop twice and keeps the second pass, so the result is
// still periodic and joins at the seam as before. The mean left over is taken off.
void highPassLoop(Stereo& s, double hz);
// Short fades at the start and the end, so a one-shot starts and ends silent.
void fadeEdges(Stereo& s, double inSeconds, double outSeconds);
// For a loop (a buffer that is periodic): turns it so the seam falls on the
// quietest spot within `window` frames of where it is, keeping it periodic.
void moveSeamToQuietSpot(Stereo& s, size_t window);

void writeWav(Output& out, const std::string& relative, const Stereo& s);
void writeMp3(Output& out, const std::string& relative, const Stereo& s);

}  // namespace assetgen
