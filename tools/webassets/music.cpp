#include "tools/webassets/music.h"

#include <sndfile.h>

#include <cstdio>
#include <vector>

namespace webassets {

bool compressMusic(const std::string& from, const std::string& to) {
  SF_INFO in{};
  SNDFILE* source = sf_open(from.c_str(), SFM_READ, &in);
  if (!source) {
    std::fprintf(stderr, "quarrox_webassets: cannot read %s: %s\n", from.c_str(),
                 sf_strerror(nullptr));
    return false;
  }
  SF_INFO out{};
  out.samplerate = in.samplerate;
  out.channels = in.channels;
  out.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* target = sf_open(to.c_str(), SFM_WRITE, &out);
  if (!target) {
    std::fprintf(stderr, "quarrox_webassets: cannot write %s: %s\n", to.c_str(),
                 sf_strerror(nullptr));
    sf_close(source);
    return false;
  }
  // A constant 112 kbit/s (the encoder's level runs from 320 kbit/s at 0 to 32 at 1): music
  // that loops stays in time, at about a thirteenth of the WAV's size, and still sounds clean
  // on a phone's speaker or headphones.
  int mode = SF_BITRATE_MODE_CONSTANT;
  double level = (320.0 - 112.0) / (320.0 - 32.0);
  sf_command(target, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
  sf_command(target, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  std::vector<float> chunk(4096 * static_cast<size_t>(in.channels));
  bool ok = true;
  for (sf_count_t got; (got = sf_readf_float(source, chunk.data(), 4096)) > 0;)
    ok = ok && sf_writef_float(target, chunk.data(), got) == got;
  sf_close(source);
  if (sf_close(target) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "quarrox_webassets: writing %s failed\n", to.c_str());
  return ok;
}

namespace {

// Copies every frame of `from` into a new file of `format`; the frames written, or -1.
sf_count_t copyAs(const std::string& from, const std::string& to, int format) {
  SF_INFO in{};
  SNDFILE* source = sf_open(from.c_str(), SFM_READ, &in);
  if (!source) {
    std::fprintf(stderr, "quarrox_webassets: cannot read %s: %s\n", from.c_str(),
                 sf_strerror(nullptr));
    return -1;
  }
  SF_INFO out{};
  out.samplerate = in.samplerate;
  out.channels = in.channels;
  out.format = format;
  SNDFILE* target = sf_open(to.c_str(), SFM_WRITE, &out);
  if (!target) {
    std::fprintf(stderr, "quarrox_webassets: cannot write %s: %s\n", to.c_str(),
                 sf_strerror(nullptr));
    sf_close(source);
    return -1;
  }
  std::vector<float> chunk(4096 * static_cast<size_t>(in.channels));
  sf_count_t total = 0;
  bool ok = true;
  for (sf_count_t got; (got = sf_readf_float(source, chunk.data(), 4096)) > 0; total += got)
    ok = ok && sf_writef_float(target, chunk.data(), got) == got;
  sf_close(source);
  if (sf_close(target) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "quarrox_webassets: writing %s failed\n", to.c_str());
  return ok ? total : -1;
}

sf_count_t framesIn(const std::string& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return -1;
  // Counted by reading: what the game's decoder will actually give.
  std::vector<float> chunk(4096 * static_cast<size_t>(info.channels));
  sf_count_t total = 0;
  for (sf_count_t got; (got = sf_readf_float(f, chunk.data(), 4096)) > 0;) total += got;
  sf_close(f);
  return total;
}

}  // namespace

bool compressEffect(const std::string& from, const std::string& to) {
  const sf_count_t frames = framesIn(from);
  if (frames > 0 && compressMusic(from, to) && framesIn(to) == frames) return true;
  return copyAs(from, to, SF_FORMAT_WAV | SF_FORMAT_PCM_16) == frames;
}

}  // namespace webassets
