#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "kit/table_store.h"

namespace kit {

// Saves tables through a TableStore so that each save is in its file when save() returns, in
// the order the saves were made, none replaced or skipped: a killed or crashed process never
// loses a save it made. The record is written to its temporary file and renamed over the old
// one on the calling thread; only the flush to disk (the file, then the folder) is left to the
// writer's own thread, which runs the flushes in order. The destructor waits for the flushes
// still to run.
//
// In the Synchronous mode (a build without threads) save also flushes on the caller's thread.
class RecordWriter {
 public:
  enum class Mode { Background, Synchronous };
#ifdef __EMSCRIPTEN__
  static constexpr Mode kDefaultMode = Mode::Synchronous;
#else
  static constexpr Mode kDefaultMode = Mode::Background;
#endif

  // Flushes one replaced record to disk; true when it is durable. Tests put one in that holds
  // a flush under way; the default is TableStore::makeDurable.
  using FlushFn = std::function<bool(TableStore& store, UnflushedRecord record)>;

  // Saves through the given store, which must outlive the writer.
  explicit RecordWriter(TableStore& store, Mode mode = kDefaultMode, FlushFn flush = {});
  // Saves into the folder through a store of its own.
  explicit RecordWriter(std::string folder, Mode mode = kDefaultMode);
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Puts the table in its file under the name before it returns (see TableStore::replace for
  // the merge) and gives the table as saved; nothing when the save failed or the store has no
  // folder.
  [[nodiscard]] std::optional<nlohmann::json> save(const std::string& fileName,
                                                   nlohmann::json table,
                                                   const TableStore::Merge& merge = {});
  // Returns once every save made so far has been flushed to disk (or its flush has failed).
  void flush();

  // Saves in their files, and saves that failed (to be written, or to be flushed), since the
  // writer was made.
  uint64_t written() const;
  uint64_t failed() const;
  // Saves whose flush to disk has finished, whether it worked or not.
  uint64_t flushed() const;

  Mode mode() const { return mode_; }

 private:
  void run();
  void finishFlush(bool ok);

  std::unique_ptr<TableStore> ownStore_;  // when made from a folder
  TableStore& store_;
  FlushFn flush_;
  const Mode mode_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // a flush waiting, or time to stop
  std::condition_variable idle_;  // no flush waiting and none under way
  std::deque<UnflushedRecord> waiting_;
  bool busy_ = false;
  bool stopping_ = false;
  uint64_t written_ = 0, failed_ = 0, flushed_ = 0;
  std::thread worker_;  // the background mode's flusher
};

}  // namespace kit
