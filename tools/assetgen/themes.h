#pragma once
// The two pieces of music: a calm theme for the menus and a driving one for play.

#include "tools/assetgen/music.h"

namespace assetgen {

Song menuTheme();  // A minor, 80 bpm, 24 bars (72 s)
Song gameTheme();  // E minor, 128 bpm, 36 bars (67.5 s)

// Pads, bass and arpeggio notes that follow a chord per bar.
std::vector<Note> padFor(const std::vector<std::string>& chords, int firstBar, int beatsPerBar,
                         double velocity);
std::vector<Note> arpeggioFor(const std::vector<std::string>& chords, int firstBar, int beatsPerBar,
                              double stepBeats, const std::vector<int>& order, int octaveShift,
                              double velocity);

}  // namespace assetgen
