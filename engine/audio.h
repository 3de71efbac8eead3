#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_mixer.h"

namespace engine {

class Engine;
class AudioDevice;

// The game's side of the sixteen channels: files named as the game names them (relative to
// the assets folder), every request recorded in the call log. Headless, the mixer follows
// the simulated clock exactly; in a window it feeds the SDL audio device.
class Audio {
 public:
  // The channels work at once; the sound output opens with openOutput.
  explicit Audio(Engine& engine);
  ~Audio();
  // Opens the sound output where the engine uses devices (a window, the page); until then,
  // and when it cannot open, the channels follow the clock in silence. Once is enough.
  void openOutput();
  // Until openOutput, the channels stand where they are instead of following the clock, as on
  // an output that is open but not yet let play (a browser's, before the player's first
  // gesture): a sound asked for meanwhile starts from its beginning when the output opens.
  // Once open they go on from there (following the clock from that moment where no output
  // could open). Called before anything plays.
  void waitForOutput();
  bool outputOpen() const { return device_ != nullptr; }
  AudioHandle loadSound(const std::string& file);
  AudioHandle loadStream(const std::string& file);
  bool play(const AudioHandle& clip, int channel, int loops = 0, int fadeInMs = 0);
  void stop(int channel);
  void pause(int channel);
  void resume(int channel);
  void setVolume(double volume, int channel);
  // The app's pause, not a request of the game's (so nothing is recorded): holding pauses
  // every playing channel, letting go resumes exactly those, where they were.
  void hold(bool held);

  ChannelState state(int channel);
  double volume(int channel) const { return mixer_.volume(channel); }
  // The player's level for a channel (see AudioMixer::setLevel): a setting of the player's,
  // not a request of the game's, so nothing is recorded.
  void setLevel(double level, int channel) { mixer_.setLevel(level, channel); }
  double heard(int channel) const { return mixer_.heard(channel); }
  // The file the channel holds, as the game named it ("" when empty).
  std::string file(int channel);
  AudioMixer& mixer() { return mixer_; }
  // A file on its way has arrived: a stream loaded while it was missing becomes the real one,
  // on the channels that hold it and for every later play. A compressed file's exact length
  // is counted by decoding through it, kCheckChunksPerFrame chunks at the start of each frame,
  // so no frame is held long by it; meanwhile the file already sounds from its start, as a
  // stream whose length is not yet known (the count runs far ahead of the playing, so a
  // channel meets its end or loop point only with the exact length), and loadStream gives the
  // handle the game already has.
  void fileArrived(const std::string& file);
  static constexpr int kCheckChunksPerFrame = 4;
  // Streams that have arrived and are still being checked.
  size_t streamsInCheck() const { return checks_.size(); }

 private:
  void sync();
  std::string nameOf(const AudioHandle& clip) const;
  Engine& engine_;
  AudioMixer mixer_;
  std::unique_ptr<AudioDevice> device_;
  bool outputTried_ = false;
  bool standing_ = false;     // waiting for openOutput: the channels do not move
  int64_t clockStartUs_ = 0;  // the clock's time at which the mixer's own time began
  // The clip to play for `clip`: the real stream once a waiting one's file has arrived.
  const AudioHandle& current(const AudioHandle& clip) const;
  std::map<const AudioClip*, std::string> names_;
  // Checks the next arrived stream a piece; the hook goes once none is left.
  void checkSome();
  void arrivedChecked(const std::string& file, const AudioHandle& waiting, AudioHandle real);
  std::map<std::string, AudioHandle> waiting_;  // by file, until it arrives
  struct Check {
    std::string file;
    AudioHandle waiting;
    AudioHandle provisional;  // what plays while the length is counted
    std::unique_ptr<StreamCheck> check;
  };
  void lengthCounted(Check& done);
  std::vector<Check> checks_;                   // in the order they arrived
  uint64_t checkHook_ = 0;                      // the frame hook, while checks are left
  std::map<AudioHandle, AudioHandle> arrived_;  // waiting clip -> the real one
  std::vector<int> held_;
};

}  // namespace engine
