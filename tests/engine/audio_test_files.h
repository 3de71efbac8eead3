#pragma once

// Small sound files written with libsndfile into a fresh temporary folder for audio tests.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace engine::testing {

// Sample value of frame `frame` on file channel `channel`.
using SampleFn = std::function<float(int64_t frame, int channel)>;

class AudioFiles {
 public:
  AudioFiles() = default;
  AudioFiles(const AudioFiles&) = delete;
  AudioFiles& operator=(const AudioFiles&) = delete;

  std::string path(const std::string& name) const { return folder_.file(name); }

  // Float WAV keeps sample values exact, so tests can compare them bit for bit.
  std::string wav(const std::string& name, int rate, int channels, int64_t frames,
                  const SampleFn& sample, int subtype = SF_FORMAT_FLOAT) const {
    return write(name, SF_FORMAT_WAV | subtype, rate, channels, frames, sample);
  }
  std::string mp3(const std::string& name, int rate, int channels, int64_t frames,
                  const SampleFn& sample) const {
    return write(name, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, rate, channels, frames, sample);
  }

 private:
  std::string write(const std::string& name, int format, int rate, int channels, int64_t frames,
                    const SampleFn& sample) const {
    const std::string file = path(name);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    EXPECT_NE(out, nullptr) << "cannot write " << file << ": " << sf_strerror(nullptr);
    if (!out) return file;
    std::vector<float> data(static_cast<size_t>(frames * channels));
    for (int64_t f = 0; f < frames; ++f)
      for (int c = 0; c < channels; ++c) data[f * channels + c] = sample(f, c);
    EXPECT_EQ(sf_writef_float(out, data.data(), frames), frames);
    sf_close(out);
    return file;
  }

  test_support::TempFolder folder_{"quarrox-audio"};
};

}  // namespace engine::testing
