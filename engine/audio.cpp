#include "engine/audio.h"

#include "engine/audio_device.h"
#include "engine/call_log.h"
#include "engine/engine.h"

namespace engine {

Audio::Audio(Engine& engine) : engine_(engine) {}

void Audio::waitForOutput() { standing_ = true; }

void Audio::openOutput() {
  if (standing_) {
    // The mixer's time starts now: without an output the channels follow the clock from here.
    standing_ = false;
    clockStartUs_ = engine_.nowUs();
  }
  if (device_ || outputTried_ || !engine_.opensDevices()) return;
  outputTried_ = true;
  sync();  // the channels stand where the clock is; the output goes on from there
  device_ = std::make_unique<AudioDevice>(mixer_);
  if (!device_->open()) device_.reset();
}

Audio::~Audio() {
  if (checkHook_) engine_.removeFrameHook(checkHook_);
  if (device_) device_->close();
}

void Audio::sync() {
  // Without an output device (headless, or a window whose audio could not open) the channels
  // follow the game's clock, so sounds still end and free their channels.
  if (!device_ && !standing_) mixer_.advanceToTime(engine_.nowUs() - clockStartUs_);
}

AudioHandle Audio::loadSound(const std::string& file) {
  auto h = mixer_.loadSound(engine_.assetPath(file));
  if (h) names_[h.get()] = file;
  return h;
}

AudioHandle Audio::loadStream(const std::string& file) {
  if (engine_.lateFiles().pending(file)) {
    AudioHandle& h = waiting_[file];
    if (!h) h = AudioClip::waitingStream(engine_.assetPath(file));
    names_[h.get()] = file;
    return h;
  }
  for (const Check& c : checks_)
    if (c.file == file) return c.waiting;  // current() gives what plays for it
  auto h = mixer_.loadStream(engine_.assetPath(file));
  if (h) names_[h.get()] = file;
  return h;
}

void Audio::fileArrived(const std::string& file) {
  auto it = waiting_.find(file);
  if (it == waiting_.end()) return;
  AudioHandle waiting = it->second;
  waiting_.erase(it);
  auto check = std::make_unique<StreamCheck>(waiting->path());
  AudioHandle provisional = check->provisional();
  if (!provisional) {  // its header gave the exact length, or it could not be read
    arrivedChecked(file, waiting, check->take());
    return;
  }
  names_[provisional.get()] = file;
  arrived_[waiting] = provisional;
  sync();
  mixer_.replaceWaiting(waiting, provisional);
  checks_.push_back({file, waiting, provisional, std::move(check)});
  if (!checkHook_) checkHook_ = engine_.addFrameHook([this] { checkSome(); });
}

void Audio::checkSome() {
  if (checks_.empty()) return;
  if (checks_.front().check->step(kCheckChunksPerFrame)) {
    Check done = std::move(checks_.front());
    checks_.erase(checks_.begin());
    lengthCounted(done);
  }
  if (checks_.empty() && checkHook_) {
    engine_.removeFrameHook(checkHook_);
    checkHook_ = 0;
  }
}

void Audio::lengthCounted(Check& done) {
  AudioHandle real = done.check->take();
  sync();
  // On failure (a file that decodes to nothing) one line is printed and the channels play on
  // its silence, as they would have waited.
  if (!real) return;
  names_[real.get()] = done.file;
  arrived_[done.waiting] = real;
  mixer_.settleLength(done.provisional, real);
}

void Audio::arrivedChecked(const std::string& file, const AudioHandle& waiting, AudioHandle real) {
  if (!real) return;  // one line printed; what was asked for stays silent
  names_[real.get()] = file;
  arrived_[waiting] = real;
  sync();
  mixer_.replaceWaiting(waiting, real);
}

const AudioHandle& Audio::current(const AudioHandle& clip) const {
  auto it = clip ? arrived_.find(clip) : arrived_.end();
  return it == arrived_.end() ? clip : it->second;
}

std::string Audio::nameOf(const AudioHandle& clip) const {
  if (!clip) return "";
  auto it = names_.find(clip.get());
  return it == names_.end() ? clip->path() : it->second;
}

bool Audio::play(const AudioHandle& clip, int channel, int loops, int fadeInMs) {
  sync();
  bool ok = mixer_.play(current(clip), channel, loops, fadeInMs);
  engine_.calls().record(engine_.now(), "play",
                         {{"channel", channel},
                          {"file", nameOf(clip)},
                          {"loops", loops},
                          {"fadeIn", fadeInMs},
                          {"accepted", ok}});
  return ok;
}

void Audio::stop(int channel) {
  sync();
  mixer_.stop(channel);
  engine_.calls().record(engine_.now(), "stop", {{"channel", channel}});
}

void Audio::pause(int channel) {
  sync();
  mixer_.pause(channel);
  engine_.calls().record(engine_.now(), "pause", {{"channel", channel}});
}

void Audio::resume(int channel) {
  sync();
  mixer_.resume(channel);
  engine_.calls().record(engine_.now(), "resume", {{"channel", channel}});
}

void Audio::setVolume(double volume, int channel) {
  sync();
  mixer_.setVolume(volume, channel);
  engine_.calls().record(engine_.now(), "volume", {{"channel", channel}, {"volume", volume}});
}

void Audio::hold(bool held) {
  sync();
  if (held) {
    held_.clear();
    for (int ch = 1; ch <= AudioMixer::kChannels; ++ch)
      if (mixer_.state(ch) == ChannelState::Playing) {
        mixer_.pause(ch);
        held_.push_back(ch);
      }
    return;
  }
  for (int ch : held_) mixer_.resume(ch);
  held_.clear();
}

ChannelState Audio::state(int channel) {
  sync();
  return mixer_.state(channel);
}

std::string Audio::file(int channel) {
  sync();
  return nameOf(mixer_.clip(channel));
}

}  // namespace engine
