/*
 * Builds a looping tune as a list of tracks over one chord chart. The chart is joined from its
 * sections first and gives the bar count; pads, bass and arpeggio follow its chords, while the
 * melody lines and drums are written against fixed bar numbers. Those numbers, such as 20 to 23
 * for the break, must move together when a section changes length.
 */
#include <string>
#include <vector>

#include "tools/assetgen/themes.h"

namespace assetgen {
namespace {

std::vector<std::string> repeat(const std::vector<std::string>& v, int times) {
  std::vector<std::string> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), v.begin(), v.end());
  return out;
}

}  // namespace

// Intro (4) - A (8) - B (8) - break (4) - A again (8) - turnaround (4) back to the intro.
Song gameTheme() {
  const int bpb = 4;
  const std::vector<std::string> intro = {"Em", "C", "G", "D"};
  const std::vector<std::string> a = repeat({"Em", "C", "G", "D"}, 2);
  const std::vector<std::string> b = {"C", "D", "Em", "Em", "C", "D", "B", "B"};
  const std::vector<std::string> brk = {"Em", "C", "Am", "B"};
  const std::vector<std::string> turn = {"Em", "C", "D", "B"};
  std::vector<std::string> all;
  // The parts add up to 4 + 8 + 8 + 4 + 8 + 4 = 36 bars and start at bars 0, 4, 12, 20, 24 and 32,
  // counted from zero.
  for (const auto* part : {&intro, &a, &b, &brk, &a, &turn})
    all.insert(all.end(), part->begin(), part->end());
  const int bars = static_cast<int>(all.size());  // 36

  Song song{128, bpb, bars, {}, {0.6, 0.5}, 0.8, 0.75, 0.3, 0.35};

  // Chords: bright pad that pumps with the beat; quieter in the break.
  Track pads{Instrument::BrightPad, {}, 0.4, 0.0, 0.3, 0.0, 0.55};
  for (int bar = 0; bar < bars; ++bar) {
    bool inBreak = bar >= 20 && bar < 24;
    Chord c = chordNamed(all[bar]);
    // Two stabs per bar: on the one and pushed before the three.
    for (double at : {0.0, 1.5, 2.5}) {
      // Each stab stops just before the next: 0 + 1.4 ends at 1.4, 1.5 + 0.9 at 2.4, and 2.5 +
      // 1.45 at 3.95, short of the bar line at 4.
      double len = at == 0.0 ? 1.4 : at == 1.5 ? 0.9 : 1.45;
      for (int tone : c.tones)
        pads.notes.push_back({bar * bpb + at, len, static_cast<double>(tone), inBreak ? 0.5 : 0.8});
    }
  }

  // Bass: driving eighths with octave jumps; held notes in the break.
  Track bass{Instrument::DriveBass, {}, 0.7, 0.0, 0.05, 0.0};
  // Semitones above the root for the eight eighths of a bar: 12 is the octave and the closing 7 is
  // the fifth.
  const int pattern[8] = {0, 0, 12, 0, 0, 0, 12, 7};
  for (int bar = 0; bar < bars; ++bar) {
    double root = chordNamed(all[bar]).bass - 12;
    if (bar >= 20 && bar < 24) {
      bass.notes.push_back({bar * bpb + 0.0, 3.8, root, 0.8});
      continue;
    }
    for (int s = 0; s < 8; ++s)
      bass.notes.push_back({bar * bpb + s * 0.5, 0.42, root + pattern[s], s % 2 == 0 ? 0.95 : 0.7});
  }

  // Arpeggio in sixteenths, up front in the break, with echoes.
  Track arp{Instrument::Pluck, {}, 1.4, -0.35, 0.2, 0.5};
  append(arp.notes, arpeggioFor(all, 0, bpb, 0.25, {0, 1, 2, 3, 4, 3, 2, 1}, 1, 0.45));
  // At four beats to the bar the break runs from beat 80 up to, but not including, beat 96.
  for (Note& n : arp.notes)
    if (n.beat >= 20 * bpb && n.beat < 24 * bpb) n.velocity *= 1.9;

  Track lead{Instrument::SynthLead, {}, 1.6, 0.12, 0.25, 0.35};
  // Eight bars, each adding up to four beats. The same text serves both A sections and the low
  // double, so an edit here changes all three.
  const std::string themeA =
      "E5:0.5 E5:0.5 G5:0.5 E5:0.5 B5:1 A5:0.5 G5:0.5 | G5:1 E5:0.5 C5:0.5 E5:1 G5:1 |"
      "D5:0.5 D5:0.5 G5:0.5 D5:0.5 B5:1 A5:0.5 G5:0.5 | F#5:1.5 E5:0.5 D5:1 A4:1 |"
      "E5:0.5 E5:0.5 G5:0.5 E5:0.5 B5:1 A5:0.5 G5:0.5 | C6:1 B5:0.5 A5:0.5 G5:1 E5:1 |"
      "D5:0.5 G5:0.5 B5:0.5 D6:0.5 B5:1 G5:1 | A5:1.5 F#5:0.5 D5:1 r:1";
  append(lead.notes, parseLine(themeA, 4, bpb));
  append(lead.notes,
         parseLine("G5:2 E5:1 G5:1 | A5:2 F#5:1 A5:1 | B5:3 A5:0.5 G5:0.5 | G5:1 F#5:1 E5:2 |"
                   "G5:2 E5:1 G5:1 | A5:2 D6:1 C6:1 | B5:3 F#5:1 | D#5:2 F#5:1 A5:1",
                   12, bpb, 0.9));
  append(lead.notes, parseLine(themeA, 24, bpb, 0.85));
  append(lead.notes, parseLine("B5:2 G5:2 | E5:2 G5:2 | F#5:2 A5:2 | B5:3.5 r:0.5", 32, bpb, 0.85));
  // The theme's return doubled an octave down.
  Track low{Instrument::SynthLead, parseLine(themeA, 24, bpb, 0.45), 1.2, -0.2, 0.2, 0.0};
  for (Note& n : low.notes) n.midi -= 12;

  // Drums.
  Track kick{Instrument::Kick, {}, 0.5, 0.0, 0.02, 0.0};
  Track snare{Instrument::Snare, {}, 1.5, 0.0, 0.18, 0.0};
  Track hats{Instrument::ClosedHat, {}, 2.5, 0.0, 0.05, 0.0};
  Track open{Instrument::OpenHat, {}, 2.2, 0.0, 0.08, 0.0};
  Track crash{Instrument::Crash, {}, 1.6, 0.0, 0.2, 0.0};
  for (int bar = 0; bar < bars; ++bar) {
    bool inBreak = bar >= 20 && bar < 24;
    // Fills fall on the last bar of each section but the break, whose last bar, 23, gets the build
    // instead.
    bool fill = bar == 3 || bar == 11 || bar == 19 || bar == 31 || bar == 35;
    bool build = bar == 23;
    append(kick.notes, parseSteps({inBreak ? (build ? "x...x...x...x.x." : "x.......x.......")
                                           : "x...x...x...x..."},
                                  bar, bpb));
    std::string sn = inBreak ? (build ? "....o...o.o.xoxx" : "................")
                     : fill  ? "....x.......xoxx"
                             : "....x.......x...";
    append(snare.notes, parseSteps({sn}, bar, bpb));
    if (!inBreak) {
      bool busy = bar >= 12 && bar < 20;  // sixteenths in the chorus
      append(hats.notes, parseSteps({busy ? "o-o-o-o-o-o-o-o-" : "..o...o...o...o."}, bar, bpb));
      if (bar % 2 == 1 && !fill) append(open.notes, parseSteps({"..............o."}, bar, bpb));
    }
    // The crash marks the first bar of both A sections and of B.
    if (bar == 4 || bar == 12 || bar == 24) crash.notes.push_back({bar * bpb + 0.0, 1, 0, 0.9});
  }

  // The tracks are copied here, so their notes must be complete before this line.
  song.tracks = {pads, bass, arp, lead, low, kick, snare, hats, open, crash};
  return song;
}

}  // namespace assetgen
