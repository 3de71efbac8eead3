/*
 * Converts between parsed JSON and a ranked list of entries, and ranks new entries into that list.
 * Reading is all or nothing: one entry that fails a check makes scoreTableFrom reject the whole
 * file. placeInTable relies on the order from highest score down, so scoreTableFrom sorts what it
 * read and insertEntry inserts only at the place placeInTable found. No file is touched here;
 * recording paths are checked purely as text.
 */
#include "game/score_table.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

constexpr const char* kScoresKey = "scores";
constexpr int kMaxRecordingDepth = 4;
constexpr size_t kMaxRecordingPath = 200;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool validDate(const std::string& d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!isDigit(d[i])) return false;
  // Both positions are known to be digits by now, so "07" gives 0 * 10 + 7 = 7. The day is held to
  // 1-31 whatever the month.
  int month = (d[5] - '0') * 10 + (d[6] - '0');
  int day = (d[8] - '0') * 10 + (d[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::optional<ScoreEntry> entryFrom(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  auto initials = j.find("initials");
  auto score = j.find("score");
  auto date = j.find("date");
  auto recording = j.find("recording");
  if (initials == j.end() || !initials->is_string() || score == j.end() || !score->is_number() ||
      date == j.end() || !date->is_string() || recording == j.end() || !recording->is_string())
    return std::nullopt;
  ScoreEntry e{initials->get<std::string>(), score->get<double>(), date->get<std::string>(),
               recording->get<std::string>()};
  // A NaN would leave the sort in scoreTableFrom without a valid ordering, hence the finite check.
  // An empty recording means none and skips the path check, which would refuse it.
  if (!validInitials(e.initials) || !std::isfinite(e.score) || e.score <= 0 || !validDate(e.date) ||
      (!e.recording.empty() && !safeRecordingPath(e.recording)))
    return std::nullopt;
  return e;
}

// Whole scores are written as integers, as the saved record writes its best.
nlohmann::json scoreJson(double score) {
  // Below 9e15 a double still holds each whole number exactly and the cast fits an int64_t, so
  // 1200.0 is written as 1200.
  if (score == std::floor(score) && std::fabs(score) < 9e15) return static_cast<int64_t>(score);
  return score;
}

}  // namespace

bool validInitials(const std::string& initials) {
  return initials.size() == 3 &&
         std::all_of(initials.begin(), initials.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool safeRecordingPath(const std::string& path) {
  if (path.empty() || path.size() > kMaxRecordingPath || path.front() == '/') return false;
  int parts = 0;
  size_t start = 0;
  // Running up to and including the end makes a trailing slash count: for "a/" the second round
  // starts at 2, finds an empty part and refuses the path.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    // The count goes up once per named part, so "a/b/c/d" passes and a fifth part is refused.
    if (part.empty() || part == "." || part == ".." || ++parts > kMaxRecordingDepth) return false;
    for (char c : part)
      if (!(isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
            c == '-' || c == '_'))
        return false;
    start = end + 1;
  }
  return true;
}

std::optional<ScoreTable> scoreTableFrom(const nlohmann::json& file) {
  if (!file.is_object()) return std::nullopt;
  auto list = file.find(kScoresKey);
  if (list == file.end() || !list->is_array() || list->size() > kScoreTableSize)
    return std::nullopt;
  ScoreTable table;
  for (const auto& j : *list) {
    auto e = entryFrom(j);
    if (!e) return std::nullopt;
    table.push_back(std::move(*e));
  }
  // A table put in another order by hand is read in the order of its scores.
  std::stable_sort(table.begin(), table.end(),
                   [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
  return table;
}

nlohmann::json scoreTableJson(const ScoreTable& table) {
  auto list = nlohmann::json::array();
  for (const auto& e : table)
    list.push_back({{"initials", e.initials},
                    {"score", scoreJson(e.score)},
                    {"date", e.date},
                    {"recording", e.recording}});
  return {{kScoresKey, std::move(list)}};
}

std::optional<size_t> placeInTable(const ScoreTable& table, double score) {
  if (!std::isfinite(score) || score <= 0) return std::nullopt;
  // Equal scores are passed over: with 900, 700, 700, 500 a new 700 gets place 3.
  size_t place = 0;
  while (place < table.size() && table[place].score >= score) ++place;
  if (place >= kScoreTableSize) return std::nullopt;
  return place;
}

std::vector<ScoreEntry> insertEntry(ScoreTable& table, const ScoreEntry& entry, size_t& place) {
  auto at = placeInTable(table, entry.score);
  // When the entry does not enter, the place equals the table's size, which is no valid index;
  // enterFinishedGame tells the two cases apart by that.
  place = at.value_or(table.size());
  std::vector<ScoreEntry> dropped;
  if (!at) return dropped;
  table.insert(table.begin() + static_cast<std::ptrdiff_t>(*at), entry);
  while (table.size() > kScoreTableSize) {
    dropped.push_back(std::move(table.back()));
    table.pop_back();
  }
  return dropped;
}

std::string localDate(int64_t epochSeconds) {
  time_t t = static_cast<time_t>(epochSeconds);
  tm local{};
  // The fallback for a time that cannot be converted still satisfies validDate, so the entry stays
  // readable.
  if (!localtime_r(&t, &local)) return "1970-01-01";
  char buf[40];
  // The remainder keeps a year past 9999 to four digits (12024 becomes 2024), since validDate
  // accepts exactly ten characters.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", (local.tm_year + 1900) % 10000, local.tm_mon + 1,
                local.tm_mday);
  return buf;
}

}  // namespace game
