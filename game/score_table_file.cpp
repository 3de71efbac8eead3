#include "game/score_table_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "game/game.h"
#include "game/recording_player.h"

namespace game {

namespace {

constexpr const char* kTableFile = "scores.json";
// A recording larger than this is not one the game made.
constexpr off_t kMaxRecordingBytes = 4 * 1024 * 1024;

std::string pathInFolder(Game& g, const std::string& relative) {
  return g.settings.dataDir + "/" + relative;
}

// Deletes the recordings of entries that left the table, unless an entry still names them.
void deleteRecordings(Game& g, const std::vector<ScoreEntry>& gone, const ScoreTable& kept) {
  if (g.settings.dataDir.empty()) return;
  for (const auto& e : gone) {
    if (e.recording.empty() || !safeRecordingPath(e.recording)) continue;
    bool stillNamed = std::any_of(kept.begin(), kept.end(),
                                  [&](const ScoreEntry& k) { return k.recording == e.recording; });
    if (stillNamed) continue;
    std::error_code ec;
    auto path = pathInFolder(g, e.recording);
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
      std::filesystem::remove(path, ec);
  }
}

// Saves the table after one change. The change is made to what the file holds at the moment
// of the save (the game's own table when the file is missing or cannot be used), so two games
// on one folder never undo each other's entries. `change` gives the entries it pushed out.
void saveChange(Game& g, const std::function<std::vector<ScoreEntry>(ScoreTable&)>& change) {
  auto& state = g.scoreTable;
  std::vector<ScoreEntry> gone;
  ScoreTable result;
  auto merge = [&](const std::optional<nlohmann::json>& onDisk, nlohmann::json& table) {
    std::optional<ScoreTable> there;
    if (onDisk) there = scoreTableFrom(*onDisk);
    result = there ? std::move(*there) : state.table;
    gone = change(result);
    table = scoreTableJson(result);
  };
  nlohmann::json table = scoreTableJson(state.table);
  if (!g.records().save(kTableFile, table, merge)) {
    // Not saved (no data folder, or the disk refused): the run keeps the change all the same.
    result = state.table;
    gone = change(result);
  }
  state.table = std::move(result);
  deleteRecordings(g, gone, state.table);
}

}  // namespace

const ScoreTable& loadScoreTable(Game& g) {
  auto& state = g.scoreTable;
  state.loaded = true;
  auto file = g.recordStore.load(kTableFile);
  if (!file) {
    state.table.clear();
    return state.table;
  }
  auto table = scoreTableFrom(*file);
  if (!table) {
    g.recordStore.keepAside(kTableFile, "does not hold a table of scores");
    state.table.clear();
    return state.table;
  }
  state.table = std::move(*table);
  return state.table;
}

std::string initialsUsedLast(Game& g) {
  auto& state = g.scoreTable;
  if (!state.initials.empty()) return state.initials;
  if (!state.loaded) loadScoreTable(g);
  // In a new run: the initials of the newest entry (the best of that day's).
  const ScoreEntry* newest = nullptr;
  for (const auto& e : state.table)
    if (!newest || e.date > newest->date) newest = &e;
  return newest ? newest->initials : kDefaultInitials;
}

void enterFinishedGame(Game& g, const std::string& recording) {
  auto& state = g.scoreTable;
  state.lastEntry.reset();
  if (!state.loaded) loadScoreTable(g);
  const double score = g.record.currentScore.value_or(0);
  if (!placeInTable(state.table, score)) return;
  ScoreEntry entry{initialsUsedLast(g), score, localDate(g.eng().wallClockSeconds()), recording};
  bool entered = false;
  saveChange(g, [&](ScoreTable& table) {
    size_t place = 0;
    auto gone = insertEntry(table, entry, place);
    entered = place < table.size();
    return gone;
  });
  if (!entered) return;
  state.lastEntry = entry;
  state.initials = entry.initials;
}

bool changeEntryInitials(Game& g, const std::string& initials) {
  auto& state = g.scoreTable;
  if (!state.lastEntry || !validInitials(initials)) return false;
  state.initials = initials;
  if (state.lastEntry->initials == initials) return true;
  const ScoreEntry before = *state.lastEntry;
  state.lastEntry->initials = initials;
  saveChange(g, [&](ScoreTable& table) {
    // The entry may have been pushed out by another game meanwhile: then nothing changes.
    auto it = std::find(table.begin(), table.end(), before);
    if (it != table.end()) it->initials = initials;
    return std::vector<ScoreEntry>{};
  });
  return true;
}

bool recordingWatchable(Game& g, const ScoreEntry& entry) {
  if (entry.recording.empty() || !safeRecordingPath(entry.recording) || g.settings.dataDir.empty())
    return false;
  struct stat info {};
  if (::lstat(pathInFolder(g, entry.recording).c_str(), &info) != 0) return false;
  return S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size <= kMaxRecordingBytes;
}

std::string watchEntry(Game& g, const ScoreEntry& entry) {
  if (!recordingWatchable(g, entry)) return "this game cannot be watched";
  return startPlaybackFile(g, pathInFolder(g, entry.recording), PlayMode::Watch, entry.initials);
}

}  // namespace game
