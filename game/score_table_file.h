#pragma once
#include <string>

#include "game/score_table.h"

namespace game {
class Game;

// "scores.json" in the data folder: the table of the ten best games, saved whole and
// atomically through the game's record writer, so an entry that was saved survives a killed
// game. Every save starts from what the file holds then (another game on the same folder may
// have saved meanwhile), and the recordings of entries it pushes out are deleted.

// Reads the file into the game's table and gives it. A file that cannot be used is kept aside
// with one line and the table starts empty.
const ScoreTable& loadScoreTable(Game& g);

// At the end of a game: when its score makes the table, enters it with the initials used last
// ("AAA" the first time) and the game's recording (the path as saved, "" for none), and
// remembers it as the game's entry, whose initials the game-over screen may still change.
void enterFinishedGame(Game& g, const std::string& recording = "");

// The initials a new entry starts with: those used last, else "AAA".
std::string initialsUsedLast(Game& g);

// Gives the entry the game just over made new initials (three letters A-Z) and saves the
// table; they are the ones a later entry starts with. False when that game made no entry.
bool changeEntryInitials(Game& g, const std::string& initials);

// Whether the entry's recording can be watched: it has one, the path stays in the data folder
// and names a regular file there.
bool recordingWatchable(Game& g, const ScoreEntry& entry);

// Plays the entry's recorded game, which then takes the screen; the one line to show when it
// cannot be watched.
std::string watchEntry(Game& g, const ScoreEntry& entry);

}  // namespace game
