#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "kit/table_store.h"

namespace kit {

// Writes saved tables off the caller's thread, so a save costs the caller a copy of the table
// and never a wait for the disk. Each write goes through TableStore::save (atomic replace).
//
// For every file name only the latest table counts: a table handed over while an older one for
// the same name is still waiting replaces it, so a burst of saves writes the newest and skips
// the ones in between. A write already under way is finished first. The destructor writes what
// is still waiting before it returns, so ending the app normally leaves the latest table on
// disk; a kill loses at most the write under way and the one waiting behind it.
//
// In the Synchronous mode (a build without threads) save writes at once on the caller's thread.
class RecordWriter {
 public:
  enum class Mode { Background, Synchronous };
#ifdef __EMSCRIPTEN__
  static constexpr Mode kDefaultMode = Mode::Synchronous;
#else
  static constexpr Mode kDefaultMode = Mode::Background;
#endif

  // Writes one table; true when it is on disk.
  using WriteFn = std::function<bool(const std::string& fileName, const nlohmann::json& table)>;

  // Writes into the folder through TableStore::save.
  explicit RecordWriter(std::string folder, Mode mode = kDefaultMode);
  // Writes through the given function (tests use one that holds a write under way).
  explicit RecordWriter(WriteFn write, Mode mode = kDefaultMode);
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Hands the table over to be written under the file name; returns at once in the background
  // mode. A writer into an empty folder saves nothing.
  void save(const std::string& fileName, nlohmann::json table);
  // Returns once every table handed over so far has been written (or has failed).
  void flush();

  // Tables written, and tables that failed to write, since the writer was made.
  uint64_t written() const;
  uint64_t failed() const;
  // Tables that a newer one for the same name replaced before they were started.
  uint64_t superseded() const;

  Mode mode() const { return mode_; }

 private:
  void run();
  void write(const std::string& fileName, const nlohmann::json& table);

  WriteFn write_;  // empty: nothing is saved
  const Mode mode_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // work waiting, or time to stop
  std::condition_variable idle_;  // nothing waiting and nothing under way
  std::map<std::string, nlohmann::json> waiting_;
  bool busy_ = false;
  bool stopping_ = false;
  uint64_t written_ = 0, failed_ = 0, superseded_ = 0;
  std::thread worker_;  // the background mode's writer
};

}  // namespace kit
