#pragma once

#include <sys/types.h>
#include <time.h>

#include <atomic>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace kit {

// A record that is in its place under its name, so every later load and a killed process see
// it, but that is not yet flushed to disk: a power cut could still lose it. Holds the record's
// file open until TableStore::makeDurable (or the destructor, which gives it up unflushed).
class UnflushedRecord {
 public:
  UnflushedRecord() = default;
  UnflushedRecord(int fd, std::string folder) : fd_(fd), folder_(std::move(folder)) {}
  UnflushedRecord(UnflushedRecord&& other) noexcept;
  UnflushedRecord& operator=(UnflushedRecord&& other) noexcept;
  ~UnflushedRecord();
  bool empty() const { return fd_ < 0; }

 private:
  friend class TableStore;
  int fd_ = -1;
  std::string folder_;
};

// Saves a table (a JSON object) under a file name in one folder and loads it back.
//
// A save never leaves a half-written record: the table goes into a temporary file beside the
// target, which is renamed over the old file, so a crash, a kill or a full disk at any moment
// leaves either the old record or the new one. Saves of one folder take turns under a lock on
// the folder (across processes too), so a save can look at what is on disk before it replaces
// it. save() then flushes the file and the folder to disk; replace() leaves that flush to a
// later makeDurable(), which may run on another thread.
//
// A load reads only a regular file of at most kMaxBytes, opened without blocking (a FIFO or a
// device in the record's place never hangs or floods the game). A load of a file that is
// anything else, that cannot be read or parsed, or that is nested deeper than kMaxDepth,
// moves the file aside (it is kept beside the original under "<name>.damaged-<n>", never
// overwriting an earlier one), says so in one line on standard error and gives nothing, so the
// caller starts afresh and nothing is destroyed.
//
// Loads and a store's first save remove the temporary files that saves cut short by a kill left
// behind ("<name>.tmp-XXXXXX" beside the record, nothing else). A save holds a lock on its
// temporary file until the rename, so a file that another save (of this process or another) is
// still writing is never taken for a stale one.
//
// Keep one store per folder for the whole run: a failing save says so once, and again only
// after a save has worked in between. save() and load() may be called from different threads
// (one save at a time per file name).
class TableStore {
 public:
  // Objects and arrays inside one another that a record may hold; the game's own is one level.
  static constexpr int kMaxDepth = 16;
  // Bytes a record may hold; the game's own is a few dozen.
  static constexpr long kMaxBytes = 64 * 1024;

  // Given what the file holds now (nothing when it is missing or cannot be read) and the table
  // about to be saved; may change that table. Runs under the folder's save lock.
  using Merge =
      std::function<void(const std::optional<nlohmann::json>& onDisk, nlohmann::json& table)>;

  // An empty folder disables saving and loading: save gives false, load gives nothing.
  explicit TableStore(std::string folder);
  ~TableStore();
  TableStore(const TableStore&) = delete;
  TableStore& operator=(const TableStore&) = delete;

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
  [[nodiscard]] bool save(const std::string& fileName, const nlohmann::json& table);

  // The same on the calling thread up to the rename, without the flush to disk: the record is
  // in place when it returns (nothing when the save failed; the old record is kept). With a
  // merge, `table` is first changed by it and ends up holding what was saved.
  [[nodiscard]] std::optional<UnflushedRecord> replace(const std::string& fileName,
                                                       nlohmann::json& table,
                                                       const Merge& merge = {});
  // Flushes a replaced record and its folder to disk. A record that a later save has already
  // replaced needs no flush of its own (that save's flush covers the folder). False, said once
  // like a failed save, when the flush fails.
  [[nodiscard]] bool makeDurable(UnflushedRecord record);

  // The table saved under the name; nothing when there is no such file or it is damaged.
  [[nodiscard]] std::optional<nlohmann::json> load(const std::string& fileName);

  // Moves a file whose table the caller cannot use aside, as load() does with one it cannot
  // read, saying why in one line ("<name> <reason>; kept it as ...").
  void keepAside(const std::string& fileName, const std::string& reason) {
    moveAside(fileName, reason);
  }
  // Keeps a copy of the file as it is now under "<name>.damaged-<n>" (never overwriting an
  // earlier one) and says so in one line, `reason` first; the file itself stays in place. For a
  // table that loads but holds values the game cannot use: the player's file is kept whole
  // beside the one the game goes on with. False, said in the same line, when no copy was made.
  bool keepCopyAside(const std::string& fileName, const std::string& reason);

  const std::string& folder() const { return folder_; }

 private:
  std::string pathOf(const std::string& fileName) const;
  void moveAside(const std::string& fileName, const std::string& reason);
  void removeStaleTemps(const std::string& fileName) const;
  std::optional<UnflushedRecord> replaceOnce(const std::string& fileName, nlohmann::json& table,
                                             const Merge& merge, std::string& problem);
  void reportFailure(const std::string& problem);

  std::string folder_;
  std::atomic<bool> failureSaid_{false};
  std::atomic<bool> tempsSwept_{false};  // by this store's first save
  int folderFd_ = -1;                    // held open for the save lock
  // The file that this store's last merged save put in place, and what it holds.
  struct LastSaved {
    std::string fileName;
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};  // with the inode: a number reused for a newer file is told apart
    nlohmann::json table;
  } lastSaved_;
};

}  // namespace kit
