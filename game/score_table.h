#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"

namespace game {

// One game in the table of best games.
struct ScoreEntry {
  std::string initials;   // three letters A-Z
  double score = 0;       // above 0
  std::string date;       // "YYYY-MM-DD", the day the game ended
  std::string recording;  // path of its recording relative to the data folder; "" for none
  bool operator==(const ScoreEntry&) const = default;
};

// The ten best games, best first. Games of equal score keep the order they entered in: the
// one that got there first stays above.
inline constexpr size_t kScoreTableSize = 10;
inline constexpr const char* kDefaultInitials = "AAA";

using ScoreTable = std::vector<ScoreEntry>;

// The table a "scores.json" holds: {"scores": [{"initials", "score", "date", "recording"}...]}.
// Nothing when it is not that shape (an entry of the wrong kind, initials that are not three
// letters, a score that is not a number above 0, a date that is not YYYY-MM-DD, a recording
// path that leaves the data folder, more than ten entries or entries out of order): such a file
// is damaged and the caller keeps it aside.
std::optional<ScoreTable> scoreTableFrom(const nlohmann::json& file);
nlohmann::json scoreTableJson(const ScoreTable& table);

// Where a game of this score would stand in the table (0 is the top); nothing when it does not
// enter: it scored nothing, or the table is full and it does not beat the last entry.
std::optional<size_t> placeInTable(const ScoreTable& table, double score);

// Puts the entry in its place and gives what that pushed off the end (at most one entry).
// The entry must enter (placeInTable gives a place).
std::vector<ScoreEntry> insertEntry(ScoreTable& table, const ScoreEntry& entry, size_t& place);

// Whether the text is three letters A-Z.
bool validInitials(const std::string& initials);

// Whether a recording path from the file stays inside the data folder: relative, of plain
// names (letters, digits, '.', '-', '_'), no "." or ".." part, a few levels at most.
bool safeRecordingPath(const std::string& path);

// "YYYY-MM-DD" of the local day at the given wall-clock second.
std::string localDate(int64_t epochSeconds);

}  // namespace game
