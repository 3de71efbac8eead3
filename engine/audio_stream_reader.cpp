/*
 * Plays a clip straight from its file through libsndfile, decoding at most kChunkFrames source
 * frames at a time. open() checks the file against the clip, then render() pulls frames through
 * sourceFrame(), which has loadChunk() replace the chunk when a frame lies outside it. A pointer
 * from sourceFrame() therefore holds only until the next call of it.
 */
#include "engine/audio_stream_reader.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/audio_format.h"
#include "engine/printable_text.h"

namespace engine {

std::unique_ptr<AudioStreamReader> AudioStreamReader::open(const AudioClip& clip) {
  std::unique_ptr<AudioStreamReader> reader(new AudioStreamReader(clip));
  SF_INFO info{};
  reader->file_ = sf_open(clip.path().c_str(), SFM_READ, &info);
  if (!reader->file_) {
    std::fprintf(stderr, "audio: cannot open stream \"%s\": %s\n",
                 printableText(clip.path()).c_str(), printableText(sf_strerror(nullptr)).c_str());
    return nullptr;
  }
  // The buffers were sized from the clip's channel count, so a file with more channels would make
  // the read run past them. Returning here destroys the reader, which closes the file.
  if (info.channels != clip.sourceChannels() || info.samplerate != clip.sourceRate()) {
    std::fprintf(stderr, "audio: stream \"%s\" changed its format since it was loaded\n",
                 printableText(clip.path()).c_str());
    return nullptr;
  }
  return reader;
}

AudioStreamReader::AudioStreamReader(const AudioClip& clip)
    : channels_(clip.sourceChannels()),
      rate_(clip.sourceRate()),
      sourceFrames_(clip.sourceFrames()),
      chunk_(static_cast<size_t>(kChunkFrames * 2)) {
  // A stereo file is read straight into chunk_, so raw_ stays empty for it.
  if (channels_ != 2) raw_.resize(static_cast<size_t>(kChunkFrames * channels_));
}

AudioStreamReader::~AudioStreamReader() {
  if (file_) sf_close(file_);
}

size_t AudioStreamReader::bytesHeld() const {
  return (raw_.capacity() + chunk_.capacity()) * sizeof(float);
}

void AudioStreamReader::loadChunk(int64_t first) {
  // Chunks read one after another need no seek. After a failed seek the position is -1, which
  // matches no frame, so this chunk is silent and the next load seeks again.
  if (first != filePosition_) {
    filePosition_ = sf_seek(file_, first, SEEK_SET) < 0 ? -1 : first;
  }
  // The last chunk is shorter: with 10000 source frames, a load at 8192 wants 1808.
  const int64_t wanted = std::min(kChunkFrames, sourceFrames_ - first);
  int64_t got = 0;
  if (filePosition_ == first) {
    float* target = channels_ == 2 ? chunk_.data() : raw_.data();
    got = std::max<int64_t>(0, sf_readf_float(file_, target, wanted));
    if (channels_ != 2) toStereo(raw_.data(), channels_, got, chunk_.data());
    filePosition_ += got;
  }
  // A file that was cut short after loading plays silence where frames are missing, so the
  // channel's timing stays the one the clip announced.
  std::fill(chunk_.begin() + got * 2, chunk_.begin() + wanted * 2, 0.0f);
  chunkStart_ = first;
  // Counts the silent frames too, so missing frames are not read again while this chunk stands.
  chunkFrames_ = wanted;
}

const float* AudioStreamReader::sourceFrame(int64_t frame) {
  // The chunk starts at the frame asked for, not at a multiple of kChunkFrames.
  if (frame < chunkStart_ || frame >= chunkStart_ + chunkFrames_) loadChunk(frame);
  return &chunk_[(frame - chunkStart_) * 2];
}

void AudioStreamReader::render(int64_t position, int count, float* out) {
  if (rate_ == kAudioRate) {
    // Output frames are source frames: copy whole runs out of the chunk.
    while (count > 0) {
      const float* src = sourceFrame(position);
      // A run ends with the chunk: at position 4000 of a chunk covering 0 to 4095, a count of 512
      // copies 96 frames, then 416 from the chunk loaded at 4096.
      const int64_t run = std::min<int64_t>(count, chunkStart_ + chunkFrames_ - position);
      std::memcpy(out, src, static_cast<size_t>(run * 2) * sizeof(float));
      out += run * 2;
      position += run;
      count -= static_cast<int>(run);
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    const SourcePlace place = sourcePlace(position + i, rate_);
    const float* a = sourceFrame(place.frame);
    const float first[2] = {a[0], a[1]};  // the next lookup may replace the chunk
    // The last source frame has no successor, so it is blended with itself.
    const float* b = sourceFrame(std::min(place.frame + 1, sourceFrames_ - 1));
    interpolateFrame(first, b, place.fraction, out + i * 2);
  }
}

}  // namespace engine
