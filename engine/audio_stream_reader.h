#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio_clip.h"

typedef struct sf_private_tag SNDFILE;

namespace engine {

// Reads a stream clip's file for one channel: holds the open file and one chunk of source frames
// as stereo, never the whole decoded file. Asking for frames outside the chunk seeks the file,
// so a position that moved on without mixing costs one seek and no decoding.
class AudioStreamReader {
 public:
  static constexpr int64_t kChunkFrames = 4096;

  // Opens the clip's file; on failure prints one line naming the file and returns nullptr.
  static std::unique_ptr<AudioStreamReader> open(const AudioClip& clip);
  ~AudioStreamReader();
  AudioStreamReader(const AudioStreamReader&) = delete;
  AudioStreamReader& operator=(const AudioStreamReader&) = delete;

  // Writes `count` stereo frames of the clip at the mixer's rate, starting at output frame
  // `position` of a pass; position + count must not pass clip.frames().
  void render(int64_t position, int count, float* out);

  // Bytes of buffers this reader keeps.
  size_t bytesHeld() const;

 private:
  explicit AudioStreamReader(const AudioClip& clip);
  // Makes source frame `frame` part of the chunk and returns a pointer to its two samples.
  const float* sourceFrame(int64_t frame);
  void loadChunk(int64_t first);

  SNDFILE* file_ = nullptr;
  int channels_;
  int rate_;
  int64_t sourceFrames_;
  std::vector<float> raw_;    // a chunk as the file gives it, when the file is not stereo
  std::vector<float> chunk_;  // a chunk as stereo
  int64_t chunkStart_ = 0;
  int64_t chunkFrames_ = 0;
  int64_t filePosition_ = 0;  // the frame the next read of the file returns
};

}  // namespace engine
