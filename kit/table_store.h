#pragma once

#include <atomic>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace kit {

// Saves a table (a JSON object) under a file name in one folder and loads it back.
//
// A save never leaves a half-written record: the table goes into a temporary file beside the
// target, which is flushed to disk and then renamed over the old file, and the folder is flushed
// too. A crash, a kill or a full disk at any moment leaves either the old record or the new one.
//
// A load of a file that cannot be read or parsed, or that is nested deeper than kMaxDepth,
// moves the file aside (it is kept beside the original under "<name>.damaged-<n>", never
// overwriting an earlier one), says so in one line on standard error and gives nothing, so the
// caller starts afresh and nothing is destroyed.
//
// Loads and saves remove the temporary files that saves cut short by a kill left behind
// ("<name>.tmp-XXXXXX" beside the record, nothing else). A save holds a lock on its temporary
// file until the rename, so a file that another save (of this process or another) is still
// writing is never taken for a stale one.
//
// Keep one store per folder for the whole run: a failing save says so once, and again only
// after a save has worked in between. save() and load() may be called from different threads
// (one save at a time per file name).
class TableStore {
 public:
  // Objects and arrays inside one another that a record may hold; the game's own is one level.
  static constexpr int kMaxDepth = 16;

  // An empty folder disables saving and loading: save gives false, load gives nothing.
  explicit TableStore(std::string folder);

  // The user's data folder for this app, "<data home>/<org>/<app>/", created if needed. The data
  // home is XDG_DATA_HOME when it is an absolute path, else "$HOME/.local/share" when HOME is
  // absolute. When there is none, or it cannot be created, one line goes to standard error and
  // the result is nothing (the game then runs without saving).
  static std::optional<std::string> defaultFolder(const std::string& org, const std::string& app);

  // The same with the two environment values given (nullptr stands for an unset variable).
  static std::optional<std::string> defaultFolder(const std::string& org, const std::string& app,
                                                  const char* xdgDataHome, const char* home);

  // Replaces the record atomically. False when the table is not an object, the name is not a
  // plain file name, or anything fails; the old record is then kept whole. The first failure
  // after a working save (or since the store was made) says why in one line on standard error;
  // the failures after it are quiet until a save works again.
  bool save(const std::string& fileName, const nlohmann::json& table);

  // The table saved under the name; nothing when there is no such file or it is damaged.
  std::optional<nlohmann::json> load(const std::string& fileName);

  const std::string& folder() const { return folder_; }

 private:
  std::string pathOf(const std::string& fileName) const;
  void moveAside(const std::string& fileName, const std::string& reason);
  void removeStaleTemps(const std::string& fileName) const;
  bool saveOnce(const std::string& fileName, const nlohmann::json& table, std::string& problem);

  std::string folder_;
  std::atomic<bool> failureSaid_{false};
};

}  // namespace kit
