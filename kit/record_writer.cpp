#include "kit/record_writer.h"

#include <memory>

namespace kit {

namespace {
RecordWriter::WriteFn intoFolder(std::string folder) {
  if (folder.empty()) return {};
  // The store keeps state between saves (the one-line failure report), so it is shared.
  auto store = std::make_shared<TableStore>(std::move(folder));
  return [store](const std::string& fileName, const nlohmann::json& table) {
    return store->save(fileName, table);
  };
}
}  // namespace

RecordWriter::RecordWriter(std::string folder, Mode mode)
    : RecordWriter(intoFolder(std::move(folder)), mode) {}

#ifdef __EMSCRIPTEN__
// The browser build has one thread: every save is written at once, whatever the caller asked.
RecordWriter::RecordWriter(WriteFn write, Mode)
    : write_(std::move(write)), mode_(Mode::Synchronous) {}
#else
RecordWriter::RecordWriter(WriteFn write, Mode mode) : write_(std::move(write)), mode_(mode) {
  // Started now rather than at the first save, which would then pay for it.
  if (mode_ == Mode::Background && write_) worker_ = std::thread([this] { run(); });
}
#endif

RecordWriter::~RecordWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();  // the worker drains what is waiting first
}

void RecordWriter::save(const std::string& fileName, nlohmann::json table) {
  if (!write_) return;
  if (mode_ == Mode::Synchronous) {
    write(fileName, table);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto [it, added] = waiting_.try_emplace(fileName);
    if (!added) ++superseded_;
    it->second = std::move(table);
  }
  wake_.notify_one();
}

void RecordWriter::flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

void RecordWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and nothing left to write
    auto next = waiting_.extract(waiting_.begin());
    busy_ = true;
    lock.unlock();
    write(next.key(), next.mapped());
    lock.lock();
    busy_ = false;
    if (waiting_.empty()) idle_.notify_all();
  }
}

void RecordWriter::write(const std::string& fileName, const nlohmann::json& table) {
  bool ok = write_(fileName, table);
  std::lock_guard<std::mutex> lock(mutex_);
  (ok ? written_ : failed_)++;
}

uint64_t RecordWriter::written() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

uint64_t RecordWriter::failed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

uint64_t RecordWriter::superseded() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return superseded_;
}

}  // namespace kit
