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
  // A constant 160 kbit/s: music that loops stays in time, at about a ninth of the WAV's size.
  int mode = SF_BITRATE_MODE_CONSTANT;
  double level = 0.55;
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

}  // namespace webassets
