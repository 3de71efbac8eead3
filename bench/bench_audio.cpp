// Costs of the audio mixer: sixteen busy channels mixed for one second of audio against a bare
// mixing loop over the same samples, the mixer's share of one core, and the resident memory that
// two 60 s music streams add while they play.

#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_mixer.h"

namespace {

constexpr int kRate = engine::AudioMixer::kSampleRate;
constexpr int kBlock = 1024;  // what the window's audio device asks for per callback
// Used for the mixer's channels and for the bare loop alike, so that both do the same scaling.
constexpr float kGain = 0.8f;

// Writes the test files once and removes their folder at the end. Each pitch is a whole number of
// hertz (220 to 1045 for the effects), so a one-second file holds whole cycles and repeats without
// a jump.
struct Fixture {
  std::filesystem::path dir;
  std::vector<std::string> effects;  // 16 one-second sounds
  std::vector<std::string> music;    // two 60 s tracks

  Fixture() {
    // mkdtemp writes the unique name over the X's, so it needs a string of its own that it may
    // change.
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-audio-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    for (int i = 0; i < 16; ++i)
      effects.push_back(write("fx" + std::to_string(i), 1, 220.0 + i * 55));
    for (int i = 0; i < 2; ++i)
      music.push_back(write("bgm" + std::to_string(i), 60, 110.0 + i * 30));
  }
  ~Fixture() {
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  std::string write(const std::string& name, int seconds, double hz) const {
    const std::string path = (dir / (name + ".wav")).string();
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!out) std::abort();
    // Holds one second of interleaved stereo and is reused for each second, so a 60 s track is
    // never whole in memory here.
    std::vector<float> second(static_cast<size_t>(kRate) * 2);
    for (int s = 0; s < seconds; ++s) {
      for (int f = 0; f < kRate; ++f) {
        // The frame number counts on across the seconds, which keeps the wave unbroken where one
        // buffer ends and the next begins.
        const float v =
            0.1f * static_cast<float>(std::sin(2 * M_PI * hz * (s * kRate + f) / kRate));
        second[2 * f] = v;
        second[2 * f + 1] = -v;
      }
      sf_writef_float(out, second.data(), kRate);
    }
    sf_close(out);
    return path;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Mixes one second of audio in device-sized blocks.
void mixOneSecond(engine::AudioMixer& mixer, std::vector<float>& out) {
  // Each block goes to the start of `out`, which therefore needs room for only kBlock stereo
  // frames. The last block takes what is left: 44100 frames, for instance, would make 43 blocks of
  // 1024 and one of 68.
  for (int done = 0; done < kRate; done += kBlock)
    mixer.mix(out.data(), std::min(kBlock, kRate - done));
}

// Channels count from 1 and the file lists from 0. With streams, channels 1 and 2 take the music
// and 3 to 16 take effects 2 to 15, which leaves fourteen sounds.
void setUpMixer(engine::AudioMixer& mixer, std::vector<engine::AudioHandle>& clips, bool streams) {
  const Fixture& f = fixture();
  for (int ch = 1; ch <= 16; ++ch) {
    const bool music = streams && ch <= 2;
    clips.push_back(music ? mixer.loadStream(f.music[ch - 1]) : mixer.loadSound(f.effects[ch - 1]));
    mixer.setVolume(kGain, ch);
    // A channel that did not start would make the mixer look cheaper than it is, so the run ends
    // instead.
    if (!mixer.play(clips.back(), ch, -1)) std::abort();
  }
}

void BM_Mixer16Sounds(benchmark::State& state) {
  engine::AudioMixer mixer;
  std::vector<engine::AudioHandle> clips;
  setUpMixer(mixer, clips, false);
  std::vector<float> out(kBlock * 2);
  // One iteration is one second of audio; main relies on this to turn the time into a share of a
  // core. Loading stays outside the timed loop.
  for (auto _ : state) {
    mixOneSecond(mixer, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Mixer16Sounds)->Unit(benchmark::kMicrosecond);

void BM_Mixer14SoundsAnd2Streams(benchmark::State& state) {
  engine::AudioMixer mixer;
  std::vector<engine::AudioHandle> clips;
  setUpMixer(mixer, clips, true);
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    mixOneSecond(mixer, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Mixer14SoundsAnd2Streams)->Unit(benchmark::kMicrosecond);

// The floor: sixteen looping buffers summed with a gain, no channels, no locking, no files.
void BM_BareMixLoop(benchmark::State& state) {
  // The files are read in full before timing starts, so the loop touches memory only.
  std::vector<std::vector<float>> data;
  for (const std::string& path : fixture().effects) {
    SF_INFO info{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<float> samples(static_cast<size_t>(info.frames) * 2);
    sf_readf_float(in, samples.data(), info.frames);
    sf_close(in);
    data.push_back(std::move(samples));
  }
  std::vector<size_t> pos(data.size(), 0);
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) {
      const int n = std::min(kBlock, kRate - done);
      std::fill(out.begin(), out.begin() + n * 2, 0.0f);
      for (size_t c = 0; c < data.size(); ++c) {
        const std::vector<float>& s = data[c];
        // The position is a frame index, kept from block to block so that each sound goes on where
        // it stopped. It wraps when twice the index reaches the sample count, which needs a buffer
        // of at least one frame.
        size_t p = pos[c];
        for (int i = 0; i < n; ++i) {
          // The sum is not clamped: sixteen tones of 0.1 at a gain of 0.8 can reach 1.28.
          out[2 * i] += s[2 * p] * kGain;
          out[2 * i + 1] += s[2 * p + 1] * kGain;
          if (++p * 2 == s.size()) p = 0;
        }
        pos[c] = p;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_BareMixLoop)->Unit(benchmark::kMicrosecond);

long residentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // Skips the six characters of the label; stol then passes over the blanks and stops before the
    // unit. Without such a line the result is -1, and the difference of two readings is 0.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Resident memory added by loading both music tracks as streams and playing them for 20 s of
// audio, against the mixer with nothing loaded. The same with the tracks decoded whole shows
// what the measurement would catch.
struct MemoryFigures {
  long streamsKiB;
  long decodedKiB;
};
MemoryFigures measureMemory() {
  // Creates the test files before the first reading, so that writing them is not counted.
  const Fixture& f = fixture();
  std::vector<float> out(kBlock * 2);
  MemoryFigures figures{};
  {
    // The streams are measured before the decoded tracks, since memory freed by those could stay
    // with the process and hide what the streams add. The second mixed before the reading puts the
    // mixer's own first-use memory into the baseline.
    engine::AudioMixer mixer;
    mixOneSecond(mixer, out);
    const long before = residentKiB();
    const engine::AudioHandle a = mixer.loadStream(f.music[0]);
    const engine::AudioHandle b = mixer.loadStream(f.music[1]);
    mixer.play(a, 1, -1);
    mixer.play(b, 2, -1);
    for (int s = 0; s < 20; ++s) mixOneSecond(mixer, out);
    // Read while the mixer and both handles are still alive.
    figures.streamsKiB = residentKiB() - before;
  }
  {
    engine::AudioMixer mixer;
    const long before = residentKiB();
    const engine::AudioHandle a = mixer.loadSound(f.music[0]);
    const engine::AudioHandle b = mixer.loadSound(f.music[1]);
    mixer.play(a, 1, -1);
    mixer.play(b, 2, -1);
    for (int s = 0; s < 2; ++s) mixOneSecond(mixer, out);
    figures.decodedKiB = residentKiB() - before;
  }
  return figures;
}

// Prints the usual console table and keeps each benchmark's time per iteration (the median
// when the run is repeated).
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> microseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // A failed benchmark gets no entry, so main later reads 0 for it.
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median) {
        // When runs are repeated, the median is reported after the single runs and replaces their
        // value. The time comes in the benchmark's own unit, so each one has to be registered with
        // kMicrosecond.
        microseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const MemoryFigures memory = measureMemory();  // first, before the timing runs touch the heap
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // The names below must match the benchmark functions. Looking up one that did not run, such as
  // one left out by a filter, gives 0, and the checks then drop its lines instead of dividing by
  // zero.
  auto& t = reporter.microseconds;
  const double bare = t["BM_BareMixLoop"];
  const double sounds = t["BM_Mixer16Sounds"];
  const double mixed = t["BM_Mixer14SoundsAnd2Streams"];
  std::printf("\n");
  if (bare > 0 && sounds > 0) {
    std::printf("mixer / bare loop, 16 sounds:            %.2f  (target <= 1.5)\n", sounds / bare);
    // A second is 1e6 microseconds, so dividing by 1e4 gives percent: 5000 microseconds per second
    // of audio is 0.5 %.
    std::printf("share of one core, 16 sounds:            %.3f %%  (target < 1 %%)\n",
                sounds / 1e4);
  }
  if (bare > 0 && mixed > 0) {
    std::printf("mixer / bare loop, 14 sounds + 2 streams: %.2f  (target <= 1.5)\n", mixed / bare);
    std::printf("share of one core, 14 sounds + 2 streams: %.3f %%  (target < 1 %%)\n",
                mixed / 1e4);
  }
  std::printf("resident memory, 2 x 60 s streams playing vs none: %+ld KiB  (target < 2048 KiB)\n",
              memory.streamsKiB);
  std::printf("for comparison, the same two tracks decoded whole:  %+ld KiB\n", memory.decodedKiB);
  return 0;
}
