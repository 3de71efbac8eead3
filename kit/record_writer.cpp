/*
 * Splits a save in two: the store replaces the file on the calling thread, and the open record it
 * hands back is flushed afterwards, at once or by a worker that takes records from a queue. One
 * mutex guards the queue, the counters and the busy and stopping flags. The worker lets go of it
 * during a flush, so further saves can queue up meanwhile.
 */
#include "kit/record_writer.h"

#include <utility>

namespace kit {

namespace {
bool flushThroughStore(TableStore& store, UnflushedRecord record) {
  return store.makeDurable(std::move(record));
}
}  // namespace

RecordWriter::RecordWriter(std::string folder, Mode mode)
    : ownStore_(std::make_unique<TableStore>(std::move(folder))),
      store_(*ownStore_),
      flush_(flushThroughStore),
#ifdef __EMSCRIPTEN__
      mode_(Mode::Synchronous) {
  (void)mode;
}
#else
      mode_(mode) {
  // Started now rather than at the first save, which would then pay for it.
  if (mode_ == Mode::Background && !store_.folder().empty())
    worker_ = std::thread([this] { run(); });
}
#endif

#ifdef __EMSCRIPTEN__
// The browser build has one thread: every save is flushed at once, whatever the caller asked.
RecordWriter::RecordWriter(TableStore& store, Mode, FlushFn flush)
    : store_(store),
      flush_(flush ? std::move(flush) : flushThroughStore),
      mode_(Mode::Synchronous) {}
#else
RecordWriter::RecordWriter(TableStore& store, Mode mode, FlushFn flush)
    : store_(store), flush_(flush ? std::move(flush) : flushThroughStore), mode_(mode) {
  // Without a folder save returns before it queues anything, so no worker is needed and flush()
  // finds nothing to wait for.
  if (mode_ == Mode::Background && !store_.folder().empty())
    worker_ = std::thread([this] { run(); });
}
#endif

RecordWriter::~RecordWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that the worker cannot miss it between testing its condition and
    // going to sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();  // the worker runs the waiting flushes first
}

std::optional<nlohmann::json> RecordWriter::save(const std::string& fileName, nlohmann::json table,
                                                 const TableStore::Merge& merge) {
  if (store_.folder().empty()) return std::nullopt;
  // The table goes in by reference, so what the merge changes in it is also what save returns.
  auto record = store_.replace(fileName, table, merge);
  if (!record) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++failed_;
    return std::nullopt;
  }
  if (mode_ == Mode::Synchronous) {
    {
      // Counted before the flush because the record is already in its file; if the flush then
      // fails, the same save counts in failed_ too.
      std::lock_guard<std::mutex> lock(mutex_);
      ++written_;
    }
    finishFlush(flush_(store_, std::move(*record)));
    return table;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++written_;
    waiting_.push_back(std::move(*record));
  }
  wake_.notify_one();
  return table;
}

void RecordWriter::flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  // An empty queue is not enough: the worker takes a record out before flushing it, and busy_
  // covers that time.
  idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

void RecordWriter::finishFlush(bool ok) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++flushed_;
  if (!ok) ++failed_;
}

void RecordWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and nothing left to flush
    UnflushedRecord next = std::move(waiting_.front());
    waiting_.pop_front();
    busy_ = true;
    lock.unlock();
    bool ok = flush_(store_, std::move(next));
    lock.lock();
    busy_ = false;
    ++flushed_;
    if (!ok) ++failed_;
    if (waiting_.empty()) idle_.notify_all();
  }
}

uint64_t RecordWriter::written() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

uint64_t RecordWriter::failed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

uint64_t RecordWriter::flushed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return flushed_;
}

}  // namespace kit
