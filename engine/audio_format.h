#pragma once

#include <cstdint>

namespace engine {

// The mixer's output format: 44.1 kHz, interleaved stereo floats.
inline constexpr int kAudioRate = 44100;
inline constexpr int kAudioChannels = 2;

// Length at the output rate of `sourceFrames` frames recorded at `sourceRate`: output frame i
// exists while its place in the source, i * sourceRate / kAudioRate, lies inside the source.
inline int64_t outputLength(int64_t sourceFrames, int sourceRate) {
  return (sourceFrames * kAudioRate + sourceRate - 1) / sourceRate;
}

// Where output frame `i` falls in a source recorded at `sourceRate`: the source frame before it
// and the fraction of the way to the next one. Integer arithmetic, so any two paths that ask for
// the same frame (a decoded sound, a stream, after a seek) get bit-identical results.
struct SourcePlace {
  int64_t frame;
  float fraction;
};
inline SourcePlace sourcePlace(int64_t i, int sourceRate) {
  const int64_t scaled = i * sourceRate;
  return {scaled / kAudioRate, static_cast<float>(scaled % kAudioRate) / kAudioRate};
}

// Linear interpolation between two stereo frames.
inline void interpolateFrame(const float* a, const float* b, float fraction, float* out) {
  out[0] = a[0] + (b[0] - a[0]) * fraction;
  out[1] = a[1] + (b[1] - a[1]) * fraction;
}

// Turns `frames` frames of `channels` interleaved samples into stereo: mono goes to both sides,
// more than two channels keep the first two.
inline void toStereo(const float* in, int channels, int64_t frames, float* out) {
  for (int64_t f = 0; f < frames; ++f) {
    const float* src = in + f * channels;
    out[2 * f] = src[0];
    out[2 * f + 1] = channels > 1 ? src[1] : src[0];
  }
}

}  // namespace engine
