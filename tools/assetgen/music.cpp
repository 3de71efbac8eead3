/*
 * Turns written music into notes and notes into a stereo loop. The parsers and the chord table
 * give notes timed in beats, and they throw on a malformed melody or unknown chord instead of
 * guessing. The renderer converts beats to seconds, plays each track into a buffer of its own,
 * then adds it to a dry mix and two effect sends. Reverb and echo run once, on the summed sends,
 * after the last track.
 */
#include "tools/assetgen/music.h"

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/assetgen/instruments.h"
#include "tools/assetgen/rng.h"
#include "tools/assetgen/synth.h"

namespace assetgen {
namespace {

// "C4" is MIDI 60; sharps with '#', flats with 'b'.
double pitchOf(std::string_view name) {
  // Semitones above C within one octave. A and B come out as 9 and 11 because octave numbers
  // change at C, not at A.
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G')
    throw std::runtime_error("bad note " + std::string(name));
  int pc = base[name[0] - 'A'];
  size_t i = 1;
  if (i < name.size() && name[i] == '#')
    ++pc, ++i;
  else if (i < name.size() && name[i] == 'b')
    --pc, ++i;
  // Throws when no number follows the letter and accidental, so an octave is required.
  int octave = std::stoi(std::string(name.substr(i)));
  // G#4 gives 12 * 5 + 8 = 68. The accidental is added after the octave is fixed, so Cb4 is 59,
  // one below C4.
  return 12 * (octave + 1) + pc;
}

}  // namespace

std::vector<Note> parseLine(std::string_view text, int firstBar, int beatsPerBar, double velocity) {
  std::vector<Note> notes;
  std::stringstream bars{std::string(text)};
  std::string bar;
  int barIndex = firstBar;
  while (std::getline(bars, bar, '|')) {
    std::stringstream words(bar);
    std::string w;
    double beat = 0;
    bool any = false;
    while (words >> w) {
      any = true;
      size_t colon = w.find(':');
      if (colon == std::string::npos) throw std::runtime_error("note without length: " + w);
      double len = std::stod(w.substr(colon + 1));
      std::string name = w.substr(0, colon);
      if (name != "r")
        notes.push_back({barIndex * beatsPerBar + beat, len, pitchOf(name), velocity});
      // A rest adds no note but still takes up time, so it counts towards the length of the bar.
      beat += len;
    }
    // A blank bar, such as the one after a trailing '|', is skipped without advancing the bar
    // number. A silent bar has to be written as a rest.
    if (!any) continue;
    // The tolerance absorbs rounding when lengths such as 0.1 are summed. The bar number in the
    // message counts from 1 and from the start of the song, not of this text.
    if (std::abs(beat - beatsPerBar) > 1e-9)
      throw std::runtime_error("bar " + std::to_string(barIndex + 1) + " holds " +
                               std::to_string(beat) + " beats: " + bar);
    ++barIndex;
  }
  return notes;
}

std::vector<Note> parseSteps(const std::vector<std::string>& bars, int firstBar, int beatsPerBar) {
  std::vector<Note> notes;
  for (size_t b = 0; b < bars.size(); ++b) {
    const std::string& s = bars[b];
    // The string's length sets the grid: in a bar of 4 beats, 16 characters give steps of 0.25
    // beat and 8 give 0.5. An empty string adds no notes.
    double step = static_cast<double>(beatsPerBar) / s.size();
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '.') continue;
      // Any character other than 'x', 'o' and '.' is a quiet hit at 0.3, not an error.
      double vel = s[i] == 'x' ? 1.0 : s[i] == 'o' ? 0.55 : 0.3;
      notes.push_back({(firstBar + static_cast<double>(b)) * beatsPerBar + i * step, step, 0, vel});
    }
  }
  return notes;
}

Chord chordNamed(std::string_view name) {
  // The transparent comparator lets find take a string_view without building a string first.
  static const std::map<std::string, Chord, std::less<>> table = {
      {"Am", {45, {57, 60, 64, 69}}}, {"F", {41, {57, 60, 64, 65}}},
      {"C", {48, {55, 60, 64, 67}}},  {"G", {43, {55, 59, 62, 67}}},
      {"Em", {40, {55, 59, 64, 67}}}, {"Dm", {50, {57, 62, 65, 69}}},
      {"E", {40, {56, 59, 64, 68}}},  {"D", {50, {54, 57, 62, 66}}},
      {"B", {47, {54, 59, 63, 66}}},  {"B7", {47, {57, 59, 63, 66}}},
  };
  auto it = table.find(name);
  if (it == table.end()) throw std::runtime_error("unknown chord " + std::string(name));
  return it->second;
}

// The two arguments must be different vectors, since insert may not take its range from the vector
// it grows.
void append(std::vector<Note>& notes, const std::vector<Note>& more) {
  notes.insert(notes.end(), more.begin(), more.end());
}

Stereo renderSong(const Song& song) {
  const size_t frames = song.frames();
  const double beat = song.beatSeconds();
  Stereo dry(frames), toReverb(frames), toDelay(frames);
  for (size_t t = 0; t < song.tracks.size(); ++t) {
    const Track& track = song.tracks[t];
    Stereo stem(frames);
    for (size_t i = 0; i < track.notes.size(); ++i) {
      const Note& n = track.notes[i];
      // The last value is a seed made from the track and note positions, so it is the same on
      // every run and differs between notes while a track has fewer than 100003 of them.
      // Reordering tracks or notes changes the seeds.
      playNote(track.instrument, stem,
               {framesFor(n.beat * beat), n.beats * beat, midiToHz(n.midi), n.velocity,
                static_cast<uint64_t>(t) * 100003 + i});
    }
    if (track.duck > 0) {
      // Dip after every beat and recover, as if pushed by the kick drum.
      for (size_t i = 0; i < frames; ++i) {
        double sinceBeat = std::fmod(i / static_cast<double>(kRate), beat);
        // The dip is deepest on the beat and fades with a time constant of 0.11 s. With duck at
        // 0.5 the gain is 0.5 on the beat and about 0.82 after 0.11 s. It follows the beat grid,
        // whether or not a drum plays there.
        double g = 1.0 - track.duck * std::exp(-sinceBeat / 0.11);
        stem.left[i] = static_cast<float>(stem.left[i] * g);
        stem.right[i] = static_cast<float>(stem.right[i] * g);
      }
    }
    double gl, gr;
    panGains(track.pan, gl, gr);
    for (size_t i = 0; i < frames; ++i) {
      // The sends are taken after ducking, gain and pan, so turning a track down also turns down
      // its reverb and echo.
      double l = stem.left[i] * track.gain * gl, r = stem.right[i] * track.gain * gr;
      dry.left[i] += static_cast<float>(l);
      dry.right[i] += static_cast<float>(r);
      toReverb.left[i] += static_cast<float>(l * track.reverbSend);
      toReverb.right[i] += static_cast<float>(r * track.reverbSend);
      toDelay.left[i] += static_cast<float>(l * track.delaySend);
      toDelay.right[i] += static_cast<float>(r * track.delaySend);
    }
  }
  dry.mixIn(loopedReverb(toReverb, song.reverb), song.reverbGain);
  // The echo time is given in beats so that it follows the tempo: 0.75 beat at 80 bpm is 0.5625 s.
  dry.mixIn(loopedPingPong(toDelay, song.delayBeats * beat, song.delayFeedback, 3500),
            song.delayGain);
  return dry;
}

}  // namespace assetgen
