#pragma once
// A small sequencer for the two music loops: notes on a beat grid, played by
// synthesised instruments, mixed with reverb and echo into one seamless loop.

#include <string>
#include <string_view>
#include <vector>

#include "tools/assetgen/audio.h"
#include "tools/assetgen/effects.h"

namespace assetgen {

struct Note {
  double beat;   // start, in beats from the start of the loop
  double beats;  // held for
  double midi;   // pitch (MIDI note number); for drums unused
  double velocity;
};

enum class Instrument {
  WarmPad,
  BrightPad,
  SubBass,
  DriveBass,
  Bell,
  SynthLead,
  Pluck,
  Kick,
  Snare,
  ClosedHat,
  OpenHat,
  Crash
};

struct Track {
  Instrument instrument;
  std::vector<Note> notes;
  double gain = 1.0;
  double pan = 0.0;  // -1 left .. 1 right
  double reverbSend = 0.0;
  double delaySend = 0.0;
  double duck = 0.0;  // 0..1: how far the track dips on every beat (pumping)
};

struct Song {
  double bpm;
  int beatsPerBar;
  int bars;
  std::vector<Track> tracks;
  ReverbSettings reverb;
  double reverbGain = 1.0;
  double delayBeats = 0.75;
  double delayFeedback = 0.35;
  double delayGain = 0.5;

  double beatSeconds() const { return 60.0 / bpm; }
  size_t frames() const { return framesFor(bars * beatsPerBar * beatSeconds()); }
};

// Parses a melody such as "E5:2 D5:1 C5:1 | A4:3 r:1", bars split by '|', each
// bar exactly `beatsPerBar` beats long (throws otherwise), from bar `firstBar` (0-based).
std::vector<Note> parseLine(std::string_view text, int firstBar, int beatsPerBar,
                            double velocity = 0.8);
// Parses drum steps such as "x...x...x...x..." (16 steps to a bar, 'x' loud,
// 'o' soft, '.' rest), one string per bar, from bar `firstBar`.
std::vector<Note> parseSteps(const std::vector<std::string>& bars, int firstBar, int beatsPerBar);

// Chords by name ("Am", "F", "B7"...): pad voicing around middle C and a bass root.
struct Chord {
  int bass;                // MIDI note of the root in the bass register
  std::vector<int> tones;  // pad voicing
};
Chord chordNamed(std::string_view name);

// One loop of `song`, not yet normalised.
Stereo renderSong(const Song& song);

// Appends `more` to `notes`.
void append(std::vector<Note>& notes, const std::vector<Note>& more);

}  // namespace assetgen
