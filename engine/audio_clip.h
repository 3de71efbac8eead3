#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioHandle = std::shared_ptr<AudioClip>;

// A sound decoded whole into memory, or a stream source that is read from its file while it
// plays. Either way the clip is immutable once loaded, so one clip may play on several channels
// at once; a playing stream's file position and chunk buffer belong to the channel (see
// AudioStreamReader), not to the clip.
class AudioClip {
 public:
  // Decodes the whole file, converts it to stereo at the mixer's rate. On failure prints one
  // line naming the file to stderr and returns nullptr.
  static AudioHandle loadSound(const std::string& path);
  // Checks the file and notes its format and length; no samples are kept. On failure prints one
  // line naming the file to stderr and returns nullptr.
  static AudioHandle loadStream(const std::string& path);
  // A stream whose file has not arrived yet: it has no length and plays nothing. A channel that
  // is asked to play it holds it, silent at its start, until the real clip takes its place.
  static AudioHandle waitingStream(const std::string& path);
  // The checks of loadStream, done a piece at a time (StreamCheck).
  friend class StreamCheck;

  const std::string& path() const { return path_; }
  bool isStream() const { return stream_; }
  bool waiting() const { return stream_ && frames_ == 0; }
  // Length of one pass in frames at the mixer's rate.
  int64_t frames() const { return frames_; }
  // Decoded whole sounds: interleaved stereo samples, frames() of them. Streams: nullptr.
  const float* samples() const { return stream_ ? nullptr : samples_.data(); }
  // Bytes of sample data the clip keeps in memory (0 for a stream).
  size_t bytesHeld() const { return samples_.capacity() * sizeof(float); }

  // The file's own format, as the stream reader needs it.
  int sourceRate() const { return sourceRate_; }
  int sourceChannels() const { return sourceChannels_; }
  int64_t sourceFrames() const { return sourceFrames_; }

 private:
  AudioClip() = default;

  std::string path_;
  bool stream_ = false;
  int64_t frames_ = 0;
  std::vector<float> samples_;
  int sourceRate_ = 0;
  int sourceChannels_ = 0;
  int64_t sourceFrames_ = 0;
};

// The checks that loading a stream makes, a piece at a time: the file opened, then, for a
// compressed file (whose header only estimates its length, while a channel's timing must be
// exact), its frames counted by decoding through it, a few chunks per step, so that no one
// step holds the thread for long. AudioClip::loadStream runs one to its end at once.
class StreamCheck {
 public:
  explicit StreamCheck(std::string path);
  ~StreamCheck();
  StreamCheck(const StreamCheck&) = delete;
  StreamCheck& operator=(const StreamCheck&) = delete;

  // Goes on by at most `chunks` chunks of decoding (at least one); true once finished.
  bool step(int chunks);
  // While the frames are still being counted: a stream of the file that can play at once from
  // its start, its length not yet known (taken as far longer than any file, its frames past
  // the file's end silent). Opens the file if no step has yet; nullptr once finished (a file
  // whose length its header gives exactly, or one that failed) -- then take() has the result.
  AudioHandle provisional();
  bool finished() const { return finished_; }
  // Once finished: the stream, or nullptr after one line on stderr naming the file.
  AudioHandle take() { return std::move(clip_); }
  const std::string& path() const { return path_; }

 private:
  void finish(int64_t frames);
  // A stream of the open file taken as `sourceFrames` frames long.
  AudioHandle streamOf(int64_t sourceFrames) const;
  // Opens the file and reads its header; true if that already finished the check.
  bool openFile();
  struct Reading;
  std::string path_;
  std::unique_ptr<Reading> reading_;  // while frames are being counted
  int64_t counted_ = 0;
  bool finished_ = false;
  AudioHandle clip_;
};

}  // namespace engine
