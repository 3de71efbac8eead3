#include "engine/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/contract.h"

namespace engine {

namespace {

// The channel numbers are the game's own: one outside 1..16 is a fault in the calling code.
bool numbered(int channel) {
  return QUARROX_EXPECT(channel >= 1 && channel <= AudioMixer::kChannels,
                        "audio channels are numbered 1 to 16");
}

// The output block never overlaps a clip's samples or a stream's block; saying so lets the
// compiler run the loads ahead of the stores (this loop is most of the mixer's time).
void addScaled(float* __restrict out, const float* __restrict src, int frames, float gain) {
  for (int i = 0; i < frames * 2; ++i) out[i] += src[i] * gain;
}

// The fade-in gain of the frame played `played` frames after the start is
// volume * played / fadeFrames.
void addFading(float* __restrict out, const float* __restrict src, int frames, double volume,
               int64_t played, int64_t fadeFrames) {
  for (int i = 0; i < frames; ++i) {
    const float gain = static_cast<float>(volume * static_cast<double>(played + i) /
                                          static_cast<double>(fadeFrames));
    out[2 * i] += src[2 * i] * gain;
    out[2 * i + 1] += src[2 * i + 1] * gain;
  }
}

// Gain of the frame `k` frames ahead of a channel: its volume, the fade-in after a play and
// the fade back in after a resume.
double gainAhead(double volume, int64_t played, int64_t fadeFrames, int64_t resumeRamp, int64_t k) {
  double g = volume;
  if (played + k < fadeFrames)
    g *= static_cast<double>(played + k) / static_cast<double>(fadeFrames);
  if (k < resumeRamp) g *= 1.0 - static_cast<double>(resumeRamp - k) / AudioMixer::kDeclickFrames;
  return g;
}

}  // namespace

bool AudioMixer::play(const AudioHandle& clip, int channel, int loops, int fadeInMs) {
  if (!numbered(channel) || !clip) return false;  // no clip: its file could not be read
  {
    std::lock_guard lock(mutex_);
    if (channels_[channel - 1].state != ChannelState::Empty) return false;
  }
  // The file is opened outside the lock so the audio thread never waits on it.
  std::unique_ptr<AudioStreamReader> reader;
  if (clip->isStream() && !clip->waiting()) {
    reader = AudioStreamReader::open(*clip);
    if (!reader) return false;
  }
  std::lock_guard lock(mutex_);
  Channel& ch = channels_[channel - 1];
  if (ch.state != ChannelState::Empty) return false;  // `reader` closes after the unlock
  ch.clip = clip;
  ch.reader = std::move(reader);
  ch.state = ChannelState::Playing;
  ch.loopsLeft = loops < 0 ? -1 : loops;
  ch.position = 0;
  ch.fadeFrames = fadeInMs > 0 ? static_cast<int64_t>(fadeInMs) * kSampleRate / 1000 : 0;
  ch.framesPlayed = 0;
  return true;
}

void AudioMixer::replaceWaiting(const AudioHandle& waiting, const AudioHandle& clip) {
  if (!waiting || !clip || clip->waiting()) return;
  for (Channel& ch : channels_) {
    {
      std::lock_guard lock(mutex_);
      if (ch.clip != waiting) continue;
    }
    std::unique_ptr<AudioStreamReader> reader;
    if (clip->isStream()) {
      reader = AudioStreamReader::open(*clip);
      if (!reader) return;  // the one line is printed; the channel stays silent
    }
    Released released;
    std::lock_guard lock(mutex_);
    if (ch.clip != waiting) continue;
    released.clip = std::move(ch.clip);
    ch.clip = clip;
    ch.reader = std::move(reader);
    ch.position = 0;
    ch.framesPlayed = 0;
  }
}

void AudioMixer::settleLength(const AudioHandle& provisional, const AudioHandle& clip) {
  if (!provisional || !clip || !clip->isStream() || clip->waiting()) return;
  for (Channel& ch : channels_) {
    {
      std::lock_guard lock(mutex_);
      if (ch.clip != provisional) continue;
    }
    std::unique_ptr<AudioStreamReader> reader = AudioStreamReader::open(*clip);
    if (!reader) return;       // the one line is printed; the channel keeps what it plays
    Released released, ended;  // freed after the unlock
    std::lock_guard lock(mutex_);
    if (ch.clip != provisional) continue;
    released.clip = std::move(ch.clip);
    released.reader = std::move(ch.reader);
    ch.clip = clip;
    ch.reader = std::move(reader);
    if (ch.position >= clip->frames()) endPass(ch, ended);
  }
}

void AudioMixer::empty(Channel& ch, Released& released) {
  released.clip = std::move(ch.clip);
  released.reader = std::move(ch.reader);
  ch.clip = nullptr;
  ch.reader = nullptr;
  ch.state = ChannelState::Empty;
  ch.position = 0;
  ch.loopsLeft = 0;
  ch.fadeFrames = 0;
  ch.framesPlayed = 0;
  ch.resumeRamp = 0;
}

void AudioMixer::keepTail(Channel& ch, Tail& tail) {
  // A sound not yet heard (cut before any frame of it was played) leaves nothing to fade.
  if (ch.state != ChannelState::Playing || ch.gain() <= 0.0 || ch.framesPlayed == 0) return;
  // What is left of a tail still fading is folded into the new one, at the gain it has reached.
  std::array<float, kDeclickFrames * 2> left{};
  const int leftFrames = tail.frames - tail.played;
  for (int k = 0; k < leftFrames; ++k) {
    const int at = tail.played + k;
    const float g = 1.0f - static_cast<float>(at) / kDeclickFrames;
    left[2 * k] = tail.samples[2 * at] * g;
    left[2 * k + 1] = tail.samples[2 * at + 1] * g;
  }
  tail.frames = tail.played = 0;
  tail.samples.fill(0.0f);
  fillTail(ch, tail);
  for (int k = 0; k < leftFrames; ++k) {
    tail.samples[2 * k] += left[2 * k];
    tail.samples[2 * k + 1] += left[2 * k + 1];
  }
  tail.frames = std::max(tail.frames, leftFrames);
}

void AudioMixer::fillTail(Channel& ch, Tail& tail) {
  const int64_t length = ch.clip->frames();
  const bool loops = ch.loopsLeft != 0;
  int64_t pos = ch.position;
  while (tail.frames < kDeclickFrames && pos < length) {
    int run = static_cast<int>(std::min<int64_t>(kDeclickFrames - tail.frames, length - pos));
    float* dst = tail.samples.data() + static_cast<ptrdiff_t>(tail.frames) * 2;
    if (ch.reader) {
      ch.reader->render(pos, run, dst);
    } else {
      std::copy_n(ch.clip->samples() + pos * 2, run * 2, dst);
    }
    tail.frames += run;
    pos += run;
    if (pos == length && loops) pos = 0;
  }
  for (int k = 0; k < tail.frames; ++k) {
    const float g =
        static_cast<float>(gainAhead(ch.gain(), ch.framesPlayed, ch.fadeFrames, ch.resumeRamp, k));
    tail.samples[2 * k] *= g;
    tail.samples[2 * k + 1] *= g;
  }
}

void AudioMixer::mixTail(Tail& tail, float* out, int frames) {
  const int n = std::min(frames, tail.frames - tail.played);
  for (int i = 0; i < n; ++i) {
    const int k = tail.played + i;
    const float g = 1.0f - static_cast<float>(k) / kDeclickFrames;
    out[2 * i] += tail.samples[2 * k] * g;
    out[2 * i + 1] += tail.samples[2 * k + 1] * g;
  }
  tail.played += n;
  if (tail.played >= tail.frames) tail.frames = tail.played = 0;
}

void AudioMixer::stop(int channel) {
  if (!numbered(channel)) return;
  Released released;  // destroyed after the lock below, so the file closes outside it
  std::lock_guard lock(mutex_);
  Channel& ch = channels_[channel - 1];
  if (ch.state == ChannelState::Empty) return;
  keepTail(ch, tails_[channel - 1]);
  empty(ch, released);
}

void AudioMixer::pause(int channel) {
  if (!numbered(channel)) return;
  std::lock_guard lock(mutex_);
  Channel& ch = channels_[channel - 1];
  if (ch.state != ChannelState::Playing) return;
  keepTail(ch, tails_[channel - 1]);
  ch.state = ChannelState::Paused;
  ch.resumeRamp = 0;
}

void AudioMixer::resume(int channel) {
  if (!numbered(channel)) return;
  std::lock_guard lock(mutex_);
  Channel& ch = channels_[channel - 1];
  if (ch.state != ChannelState::Paused) return;
  ch.state = ChannelState::Playing;
  ch.resumeRamp = ch.framesPlayed > 0 ? kDeclickFrames : 0;
}

void AudioMixer::setVolume(double volume, int channel) {
  if (!numbered(channel) || !QUARROX_EXPECT(!std::isnan(volume), "a volume is a number")) return;
  std::lock_guard lock(mutex_);
  channels_[channel - 1].volume = std::clamp(volume, 0.0, 1.0);
}

double AudioMixer::volume(int channel) const {
  if (!numbered(channel)) return 0.0;
  std::lock_guard lock(mutex_);
  return channels_[channel - 1].volume;
}

void AudioMixer::setLevel(double level, int channel) {
  if (!numbered(channel) || std::isnan(level)) return;  // the level is the listener's setting
  std::lock_guard lock(mutex_);
  channels_[channel - 1].level = std::clamp(level, 0.0, 1.0);
}

double AudioMixer::level(int channel) const {
  if (!numbered(channel)) return 0.0;
  std::lock_guard lock(mutex_);
  return channels_[channel - 1].level;
}

double AudioMixer::heard(int channel) const {
  if (!numbered(channel)) return 0.0;
  std::lock_guard lock(mutex_);
  const Channel& ch = channels_[channel - 1];
  return ch.state == ChannelState::Playing ? ch.gain() : 0.0;
}

ChannelState AudioMixer::state(int channel) const {
  if (!numbered(channel)) return ChannelState::Empty;
  std::lock_guard lock(mutex_);
  return channels_[channel - 1].state;
}

AudioHandle AudioMixer::clip(int channel) const {
  if (!numbered(channel)) return nullptr;
  std::lock_guard lock(mutex_);
  return channels_[channel - 1].clip;
}

int64_t AudioMixer::position(int channel) const {
  if (!numbered(channel)) return 0;
  std::lock_guard lock(mutex_);
  return channels_[channel - 1].position;
}

size_t AudioMixer::bytesHeld(int channel) const {
  if (!numbered(channel)) return 0;
  std::lock_guard lock(mutex_);
  const Channel& ch = channels_[channel - 1];
  return (ch.clip ? ch.clip->bytesHeld() : 0) + (ch.reader ? ch.reader->bytesHeld() : 0);
}

void AudioMixer::endPass(Channel& ch, Released& released) {
  if (ch.loopsLeft == 0) {
    empty(ch, released);
    return;
  }
  if (ch.loopsLeft > 0) --ch.loopsLeft;
  ch.position = 0;
}

void AudioMixer::advanceChannel(Channel& ch, int64_t frames, Released& released) {
  const int64_t length = ch.clip->frames();
  if (length == 0) return;  // a stream waiting for its file stands at its start
  ch.framesPlayed += frames;
  const int64_t toEnd = length - ch.position;
  if (frames < toEnd) {
    ch.position += frames;
    return;
  }
  // The current pass ends, then `whole` more passes end, then the next one is `rest` frames in.
  const int64_t beyond = frames - toEnd;
  const int64_t whole = beyond / length;
  const int64_t rest = beyond % length;
  const int64_t passEnds = 1 + whole;
  if (ch.loopsLeft >= 0 && ch.loopsLeft < passEnds) {
    empty(ch, released);
    return;
  }
  if (ch.loopsLeft > 0) ch.loopsLeft -= static_cast<int>(passEnds);
  ch.position = rest;
}

void AudioMixer::mixChannel(Channel& ch, float* out, int frames, Released& released) {
  constexpr int kStreamBlock = 512;
  float block[kStreamBlock * 2];
  if (ch.clip->waiting()) return;  // silent at its start until its file arrives
  int done = 0;
  while (done < frames && ch.state == ChannelState::Playing) {
    const int64_t length = ch.clip->frames();
    int run = static_cast<int>(std::min<int64_t>(frames - done, length - ch.position));
    if (ch.reader) run = std::min(run, kStreamBlock);
    const bool fading = ch.framesPlayed < ch.fadeFrames;
    if (fading) run = static_cast<int>(std::min<int64_t>(run, ch.fadeFrames - ch.framesPlayed));
    const bool ramping = ch.resumeRamp > 0;
    if (ramping) run = static_cast<int>(std::min<int64_t>(run, ch.resumeRamp));
    // A silent channel moves on without reading its samples (a stream is not even decoded).
    if (ch.gain() > 0.0) {
      const float* src = ch.clip->samples();
      if (ch.reader) {
        ch.reader->render(ch.position, run, block);
        src = block;
      } else {
        src += ch.position * 2;
      }
      float* dst = out + static_cast<ptrdiff_t>(done) * 2;
      if (ramping) {
        for (int i = 0; i < run; ++i) {
          const float g = static_cast<float>(
              gainAhead(ch.gain(), ch.framesPlayed, ch.fadeFrames, ch.resumeRamp, i));
          dst[2 * i] += src[2 * i] * g;
          dst[2 * i + 1] += src[2 * i + 1] * g;
        }
      } else if (fading) {
        addFading(dst, src, run, ch.gain(), ch.framesPlayed, ch.fadeFrames);
      } else {
        addScaled(dst, src, run, static_cast<float>(ch.gain()));
      }
    }
    done += run;
    ch.position += run;
    ch.framesPlayed += run;
    ch.resumeRamp = std::max<int64_t>(0, ch.resumeRamp - run);
    if (ch.position == length) endPass(ch, released);
  }
}

void AudioMixer::advance(int64_t frames) {
  if (frames <= 0) return;
  std::array<Released, kChannels> released;
  std::lock_guard lock(mutex_);
  for (int i = 0; i < kChannels; ++i) {
    tails_[i].frames = tails_[i].played = 0;
    if (channels_[i].state != ChannelState::Playing) continue;
    channels_[i].resumeRamp = std::max<int64_t>(0, channels_[i].resumeRamp - frames);
    advanceChannel(channels_[i], frames, released[i]);
  }
}

void AudioMixer::advanceToTime(int64_t microseconds) {
  const int64_t target = microseconds * kSampleRate / 1000000;
  int64_t step = 0;
  {
    std::lock_guard lock(mutex_);
    if (target <= clockFrames_) return;
    step = target - clockFrames_;
    clockFrames_ = target;
  }
  advance(step);
}

void AudioMixer::mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
  std::array<Released, kChannels> released;
  std::lock_guard lock(mutex_);
  for (int i = 0; i < kChannels; ++i) {
    if (tails_[i].frames > 0) mixTail(tails_[i], out, frames);
    if (channels_[i].state == ChannelState::Playing)
      mixChannel(channels_[i], out, frames, released[i]);
  }
}

}  // namespace engine
