#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio_clip.h"
#include "engine/audio_format.h"
#include "engine/audio_stream_reader.h"

namespace engine {

enum class ChannelState { Empty, Playing, Paused };

// Sixteen numbered channels (1..16), each holding at most one clip with its own volume.
// Headless, the owner moves the channels on with advance() or advanceToTime(); in a window an
// AudioDevice calls mix() from the audio thread. Every public call may come from either thread:
// a mutex guards the channels, and files are opened and closed outside it.
class AudioMixer {
 public:
  static constexpr int kChannels = 16;
  static constexpr int kSampleRate = kAudioRate;
  static constexpr int kDeclickFrames = kSampleRate * 4 / 1000;  // 4 ms

  AudioMixer() = default;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // See AudioClip::loadSound / loadStream: nullptr and one stderr line when the file fails.
  AudioHandle loadSound(const std::string& path) { return AudioClip::loadSound(path); }
  AudioHandle loadStream(const std::string& path) { return AudioClip::loadStream(path); }

  // Starts `clip` on `channel` at the channel's volume. loops: -1 (or any negative) without end,
  // 0 once, n for n passes more. fadeInMs > 0 raises the volume from 0 to the channel's volume
  // over that time. Refused, changing nothing, when the channel is playing or paused, or the
  // clip is null (its file could not be read) or its stream file cannot be opened.
  //
  // Every call here takes a channel numbered 1..16 (a contract, contract.h): a number outside
  // that stops a checked build; unchecked, the call does nothing and the queries give 0, Empty
  // or nullptr.
  bool play(const AudioHandle& clip, int channel, int loops = 0, int fadeInMs = 0);
  // A waiting stream's file has arrived: every channel holding `waiting` takes `clip` in its
  // place and starts it from its beginning, in the state, volume and repeats it was asked for.
  void replaceWaiting(const AudioHandle& waiting, const AudioHandle& clip);
  // A stream playing before its exact length was known has it now: every channel holding
  // `provisional` takes `clip`, the same file, where it stands (position, repeats, state), and
  // ends that pass if it already stands past the exact end.
  void settleLength(const AudioHandle& provisional, const AudioHandle& clip);
  // Each does nothing on an empty channel or one already in the state asked.
  // The state changes at once (a stopped channel is free for the next play), but what is heard
  // does not jump: a sound cut mid-way by stop or pause fades out over kDeclickFrames beside the
  // channel, and a resumed one fades back in over as many frames.
  void stop(int channel);
  void pause(int channel);
  void resume(int channel);

  // Clamped to 0..1 (a NaN breaks the contract); kept until set again; applies at once to what
  // the channel plays.
  void setVolume(double volume, int channel);
  double volume(int channel) const;
  // The listener's own level for a channel, 0..1 (1 at first): what the channel plays is heard
  // at its volume times this level. Apart from the volume, so that the game's volumes stay as
  // the game set them whatever the listener chose. A NaN level is ignored.
  void setLevel(double level, int channel);
  double level(int channel) const;
  // What the listener hears of the channel now: volume times level while it plays, else 0.
  double heard(int channel) const;
  ChannelState state(int channel) const;
  AudioHandle clip(int channel) const;  // nullptr when empty
  int64_t position(int channel) const;  // frame within the current pass; 0 when empty
  // Bytes of sample data behind the channel: the clip's decoded samples plus, for a stream, the
  // reader's chunk buffers.
  size_t bytesHeld(int channel) const;

  // Moves every playing channel on by `frames` without producing samples. Gives exactly the
  // channel states and positions that mixing the same number of frames would.
  void advance(int64_t frames);
  // Headless clock hook: advances to the frame that `microseconds` since start falls in, so
  // repeated calls with a growing time never drift against the clock.
  void advanceToTime(int64_t microseconds);

  // Writes `frames` interleaved stereo frames into `out`: the sum of every playing channel
  // (not clipped). Channels move on exactly as with advance().
  void mix(float* out, int frames);

 private:
  struct Channel {
    AudioHandle clip;
    std::unique_ptr<AudioStreamReader> reader;
    ChannelState state = ChannelState::Empty;
    double volume = 1.0;
    double level = 1.0;  // the listener's, on top of the volume
    double gain() const { return volume * level; }
    int loopsLeft = 0;         // passes still to start after this one; -1 without end
    int64_t position = 0;      // frame within the current pass
    int64_t fadeFrames = 0;    // length of the fade-in; 0 for none
    int64_t framesPlayed = 0;  // since play, for the fade-in
    int64_t resumeRamp = 0;    // frames of the fade back in after a resume still to play
  };
  // The last moments of a sound cut on a channel, already at the channel's gain; mixed fading
  // to silence and then dropped. Moving on without mixing drops it at once.
  struct Tail {
    std::array<float, kDeclickFrames * 2> samples{};
    int frames = 0;
    int played = 0;
  };
  // What a channel let go of, released after the lock is dropped.
  struct Released {
    AudioHandle clip;
    std::unique_ptr<AudioStreamReader> reader;
  };

  static bool valid(int channel) { return channel >= 1 && channel <= kChannels; }
  static void empty(Channel& ch, Released& released);
  // Called when a pass has just ended; starts the next one or empties the channel.
  static void endPass(Channel& ch, Released& released);
  static void advanceChannel(Channel& ch, int64_t frames, Released& released);
  static void mixChannel(Channel& ch, float* out, int frames, Released& released);
  // Copies what `ch` would play next into `tail`, for a channel about to be cut.
  static void keepTail(Channel& ch, Tail& tail);
  static void fillTail(Channel& ch, Tail& tail);
  static void mixTail(Tail& tail, float* out, int frames);

  mutable std::mutex mutex_;
  std::array<Channel, kChannels> channels_;
  std::array<Tail, kChannels> tails_;
  int64_t clockFrames_ = 0;  // frames reached through advanceToTime
};

}  // namespace engine
