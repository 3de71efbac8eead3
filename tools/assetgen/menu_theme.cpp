/*
 * Describes the menu music as data: a 24-bar song of four tracks, returned for a renderer to turn
 * into sound. One chord name per bar drives the pads, arpeggio and bass, while the melody is
 * parsed from text. Arpeggio and melody sections are placed by their first bar (0, 4, 12, 20), so
 * changing a section's length means moving the sections after it, the bass ranges and the song's
 * bar count as well.
 */
#include <string>
#include <vector>

#include "tools/assetgen/themes.h"

namespace assetgen {

std::vector<Note> padFor(const std::vector<std::string>& chords, int firstBar, int beatsPerBar,
                         double velocity) {
  std::vector<Note> notes;
  // One chord fills one bar. Its tones start together on the first beat and stop 0.05 beat before
  // the next bar, so in a bar of 4 beats they are held for 3.95.
  for (size_t b = 0; b < chords.size(); ++b) {
    Chord c = chordNamed(chords[b]);
    for (int tone : c.tones)
      notes.push_back({(firstBar + static_cast<double>(b)) * beatsPerBar,
                       static_cast<double>(beatsPerBar) - 0.05, static_cast<double>(tone),
                       velocity});
  }
  return notes;
}

std::vector<Note> arpeggioFor(const std::vector<std::string>& chords, int firstBar, int beatsPerBar,
                              double stepBeats, const std::vector<int>& order, int octaveShift,
                              double velocity) {
  std::vector<Note> notes;
  // Adding 0.5 before the cut rounds to the nearest count, so a quotient a hair under 8 still
  // gives 8 steps.
  int steps = static_cast<int>(beatsPerBar / stepBeats + 0.5);
  for (size_t b = 0; b < chords.size(); ++b) {
    Chord c = chordNamed(chords[b]);
    for (int s = 0; s < steps; ++s) {
      // The pattern starts afresh in every bar and repeats if it is shorter than the bar. It must
      // not be empty or hold negative indices.
      int idx = order[s % order.size()];
      // An index past the last tone wraps round and climbs an octave: with four tones and a shift
      // of 1, index 5 is tone 1 raised by 24 semitones.
      int tone = c.tones[idx % c.tones.size()] +
                 12 * (octaveShift + idx / static_cast<int>(c.tones.size()));
      double accent = s % 4 == 0 ? 1.0 : 0.75;
      notes.push_back({(firstBar + static_cast<double>(b)) * beatsPerBar + s * stepBeats, stepBeats,
                       static_cast<double>(tone), velocity * accent});
    }
  }
  return notes;
}

// Intro (4 bars) - theme A (8) - theme B (8) - coda (4), which turns back to the intro.
Song menuTheme() {
  const int bpb = 4;
  const std::vector<std::string> intro = {"Am", "F", "C", "G"};
  const std::vector<std::string> a = {"Am", "F", "C", "G", "Am", "F", "C", "G"};
  const std::vector<std::string> b = {"F", "G", "Em", "Am", "Dm", "G", "C", "E"};
  const std::vector<std::string> coda = {"Am", "F", "Dm", "E"};
  std::vector<std::string> all = intro;
  all.insert(all.end(), a.begin(), a.end());
  all.insert(all.end(), b.begin(), b.end());
  all.insert(all.end(), coda.begin(), coda.end());

  // 96 beats of 0.75 s make a loop of 72 s. The track list stays empty here and is filled at the
  // end.
  Song song{80, bpb, 24, {}, {0.85, 0.45}, 1.0, 0.75, 0.38, 0.45};

  Track pads{Instrument::WarmPad, padFor(all, 0, bpb, 0.8), 0.35, 0.0, 0.5, 0.0};
  Track arp{Instrument::Pluck, {}, 2.0, 0.25, 0.35, 0.35};
  append(arp.notes, arpeggioFor(intro, 0, bpb, 0.5, {0, 1, 2, 3, 2, 1, 3, 1}, 1, 0.7));
  append(arp.notes, arpeggioFor(a, 4, bpb, 0.5, {0, 1, 2, 3, 2, 1, 3, 1}, 1, 0.55));
  append(arp.notes, arpeggioFor(b, 12, bpb, 0.5, {0, 2, 1, 3, 0, 2, 1, 3}, 1, 0.55));
  append(arp.notes, arpeggioFor(coda, 20, bpb, 0.5, {0, 1, 2, 3, 2, 1, 3, 1}, 1, 0.65));

  // Bass: held roots in the intro and coda, a gentle walking rhythm under the themes.
  Track bass{Instrument::SubBass, {}, 0.9, 0.0, 0.08, 0.0};
  for (int bar = 0; bar < 24; ++bar) {
    // The lookup is not range checked, so the chord list needs an entry for every bar of this
    // loop.
    double root = chordNamed(all[bar]).bass;
    double at = bar * bpb;
    if (bar < 4 || bar >= 20) {
      bass.notes.push_back({at, 3.8, root, 0.7});
    } else {
      bass.notes.push_back({at, 2.4, root, 0.85});
      // The fifth and then the octave follow the root without overlapping it: beats 0 to 2.4, 2.5
      // to 3.5 and 3.5 to 3.95. Over Am the pitches are 45, 52 and 57.
      bass.notes.push_back({at + 2.5, 1.0, root + 7, 0.6});
      bass.notes.push_back({at + 3.5, 0.45, root + 12, 0.5});
    }
  }

  Track lead{Instrument::Bell, {}, 1.0, -0.1, 0.35, 0.4};
  // Theme A: a falling phrase answered by a rising one.
  append(lead.notes,
         parseLine("E5:2 D5:1 C5:1 | A4:3 C5:1 | G4:2 E5:1 D5:1 | D5:3 r:1 |"
                   "E5:2 G5:1 E5:1 | F5:1.5 E5:0.5 C5:2 | E5:1 D5:1 C5:1 D5:1 | B4:3 r:1",
                   4, bpb));
  // Theme B: higher, moving toward the dominant.
  append(lead.notes,
         parseLine("A5:1.5 G5:0.5 F5:1 E5:1 | G5:1.5 F5:0.5 D5:2 | E5:1 G5:1 B5:2 | A5:3 r:1 |"
                   "F5:1.5 E5:0.5 D5:1 A4:1 | B4:1 D5:1 G5:2 | E5:1.5 D5:0.5 C5:1 E5:1 |"
                   "B4:1.5 C5:0.5 B4:1 G#4:1",
                   12, bpb));
  // Coda: long notes that settle and lead home.
  append(lead.notes, parseLine("E5:3 r:1 | C5:3 r:1 | D5:2 F5:2 | E5:3.5 r:0.5", 20, bpb, 0.65));

  song.tracks = {pads, arp, bass, lead};
  return song;
}

}  // namespace assetgen
