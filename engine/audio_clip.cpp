/*
 * Turns an audio file into a clip the mixer can play. A sound is decoded whole and brought to
 * stereo at the mixer's rate, while a stream is only checked and measured. The stream check opens
 * its file on the first step or provisional call, counts decoded frames where the header is not
 * relied on, then builds the clip and closes the file in finish. A failed load prints one line and
 * gives a null handle.
 */
#include "engine/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/audio.h"
#include "engine/audio_format.h"
#include "engine/printable_text.h"

namespace engine {
namespace {

constexpr sf_count_t kReadChunk = 4096;

void reportLoadFailure(const char* what, const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "audio: cannot load %s \"%s\": %s\n", what, printableText(path).c_str(),
               printableText(reason).c_str());
}

// An open libsndfile reader that closes itself.
struct SoundFile {
  SNDFILE* file = nullptr;
  SF_INFO info{};
  explicit SoundFile(const std::string& path) { file = sf_open(path.c_str(), SFM_READ, &info); }
  ~SoundFile() {
    if (file) sf_close(file);
  }
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;
};

// Reads the rest of the file in chunks, as stereo, appending to `out`; returns the frames read.
int64_t readAllStereo(SoundFile& sf, std::vector<float>& out) {
  const int channels = sf.info.channels;
  // sf_readf_float counts frames, not samples, so the buffer needs room for every channel of a
  // full chunk.
  std::vector<float> raw(static_cast<size_t>(kReadChunk * channels));
  int64_t total = 0;
  for (;;) {
    const sf_count_t got = sf_readf_float(sf.file, raw.data(), kReadChunk);
    if (got <= 0) break;
    out.resize(static_cast<size_t>((total + got) * 2));
    // The destination is computed after the resize, which may have moved the samples.
    toStereo(raw.data(), channels, got, out.data() + total * 2);
    total += got;
  }
  return total;
}

// Needs at least one input frame. Three frames at 22050 Hz give six; output frame 5 falls at
// source frame 2, fraction 0.5.
std::vector<float> resampleStereo(const std::vector<float>& in, int64_t inFrames, int inRate) {
  const int64_t outFrames = outputLength(inFrames, inRate);
  std::vector<float> out(static_cast<size_t>(outFrames * 2));
  for (int64_t i = 0; i < outFrames; ++i) {
    const SourcePlace place = sourcePlace(i, inRate);
    // The last source frame has no successor, so it is blended with itself instead of reading past
    // the end.
    const int64_t next = std::min(place.frame + 1, inFrames - 1);
    interpolateFrame(&in[place.frame * 2], &in[next * 2], place.fraction, &out[i * 2]);
  }
  return out;
}

}  // namespace

AudioHandle AudioClip::loadSound(const std::string& path) {
  SoundFile sf(path);
  if (!sf.file) {
    // With no handle to ask, libsndfile gives the error of the last failed open.
    reportLoadFailure("sound", path, sf_strerror(nullptr));
    return nullptr;
  }
  std::vector<float> stereo;
  const int64_t frames = readAllStereo(sf, stereo);
  if (frames <= 0) {
    reportLoadFailure("sound", path, "the file holds no audio");
    return nullptr;
  }
  AudioHandle clip(new AudioClip());
  clip->path_ = path;
  clip->sourceRate_ = sf.info.samplerate;
  clip->sourceChannels_ = sf.info.channels;
  clip->sourceFrames_ = frames;
  if (sf.info.samplerate != kAudioRate) {
    clip->samples_ = resampleStereo(stereo, frames, sf.info.samplerate);
  } else {
    // bytesHeld reports capacity, so the slack left by growing chunk by chunk is given back.
    stereo.shrink_to_fit();
    clip->samples_ = std::move(stereo);
  }
  clip->frames_ = static_cast<int64_t>(clip->samples_.size() / 2);
  return clip;
}

AudioHandle AudioClip::loadStream(const std::string& path) {
  StreamCheck check(path);
  while (!check.step(std::numeric_limits<int>::max())) {
  }
  return check.take();
}

AudioHandle AudioClip::waitingStream(const std::string& path) {
  AudioHandle clip(new AudioClip());
  clip->path_ = path;
  // With frames_ left at 0, this flag is what makes waiting() true.
  clip->stream_ = true;
  return clip;
}

struct StreamCheck::Reading {
  explicit Reading(const std::string& path) : file(path) {}
  SoundFile file;
  std::vector<float> chunk;
};

StreamCheck::StreamCheck(std::string path) : path_(std::move(path)) {}

// Defaulted here because unique_ptr needs the complete Reading to delete it.
StreamCheck::~StreamCheck() = default;

bool StreamCheck::openFile() {
  reading_ = std::make_unique<Reading>(path_);
  SoundFile& sf = reading_->file;
  if (!sf.file) {
    reportLoadFailure("stream", path_, sf_strerror(nullptr));
    finish(-1);
    return true;
  }
  if (!sf.info.seekable) {
    reportLoadFailure("stream", path_, "the file cannot be read from an arbitrary place");
    finish(-1);
    return true;
  }
  if ((sf.info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG) {
    // A negative header length becomes 0, so finish reports it as empty; -1 would pass as a
    // failure already reported.
    finish(std::max<int64_t>(0, static_cast<int64_t>(sf.info.frames)));
    return true;
  }
  reading_->chunk.resize(static_cast<size_t>(kReadChunk * sf.info.channels));
  return false;
}

AudioHandle StreamCheck::provisional() {
  if (!finished_ && !reading_ && openFile()) return nullptr;
  if (finished_) return nullptr;
  // Far more frames than any music file holds (days of sound), yet small enough that the
  // mixer's arithmetic on output frames cannot overflow.
  constexpr int64_t kUncountedFrames = int64_t{1} << 36;
  return streamOf(kUncountedFrames);
}

AudioHandle StreamCheck::streamOf(int64_t sourceFrames) const {
  const SF_INFO& info = reading_->file.info;
  AudioHandle clip(new AudioClip());
  clip->path_ = path_;
  clip->stream_ = true;
  clip->sourceRate_ = info.samplerate;
  clip->sourceChannels_ = info.channels;
  clip->sourceFrames_ = sourceFrames;
  clip->frames_ = outputLength(sourceFrames, info.samplerate);
  return clip;
}

bool StreamCheck::step(int chunks) {
  // Tested before reading_, which is null both before opening and after finishing; otherwise a
  // finished check would open the file again.
  if (finished_) return true;
  if (!reading_ && openFile()) return true;
  SoundFile& sf = reading_->file;
  // A count of zero or less still reads one chunk, so repeated calls always progress.
  for (int i = 0; i < std::max(1, chunks); ++i) {
    const sf_count_t got = sf_readf_float(sf.file, reading_->chunk.data(), kReadChunk);
    if (got <= 0) {
      finish(counted_);
      return true;
    }
    counted_ += got;
  }
  return false;
}

// frames < 0: a failure already reported.
void StreamCheck::finish(int64_t frames) {
  finished_ = true;
  if (frames == 0) reportLoadFailure("stream", path_, "the file holds no audio");
  // streamOf reads the open file's format, so the clip is built before reading_ is reset.
  if (frames > 0) clip_ = streamOf(frames);
  reading_.reset();
}

}  // namespace engine
