#include "kit/record_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The test's folder, and the table a file in it holds.
class TempFolder : public test_support::TempFolder {
 public:
  TempFolder() : test_support::TempFolder("quarrox-writer") {}
  nlohmann::json read(const std::string& name) const {
    std::ifstream in(path() / name);
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
  }
};

// A flush that can be held until released, so a test can line saves up behind a flush under
// way without any timing. It counts the flushes it has been given.
class HeldFlushes {
 public:
  bool flush(kit::TableStore& store, kit::UnflushedRecord record) {
    std::unique_lock<std::mutex> lock(mutex_);
    started_++;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !holding_; });
    lock.unlock();
    return store.makeDurable(std::move(record));
  }
  void hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    holding_ = true;
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      holding_ = false;
    }
    changed_.notify_all();
  }
  void waitForStarted(int n) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return started_ >= n; });
  }
  kit::RecordWriter::FlushFn fn() {
    return [this](kit::TableStore& store, kit::UnflushedRecord r) {
      return flush(store, std::move(r));
    };
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool holding_ = false;
  int started_ = 0;
};

nlohmann::json score(int n) { return {{"lastHighScore", n}}; }

// Each save is in the file when save returns, in order, while the disk flush is held: a process
// killed at any point after a save keeps that save.
TEST(RecordWriter, EverySaveIsInItsFileWhenSaveReturnsWhileTheFlushIsHeld) {
  TempFolder folder;
  kit::TableStore store(folder.path().string());
  HeldFlushes disk;
  kit::RecordWriter writer(store, kit::RecordWriter::Mode::Background, disk.fn());
  disk.hold();
  ASSERT_TRUE(writer.save("savedData.txt", score(10)));
  disk.waitForStarted(1);  // the flush of 10 is under way and held
  for (int n = 20; n <= 50; n += 10) {
    auto saved = writer.save("savedData.txt", score(n));  // would hang here if it waited
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, score(n));
    EXPECT_EQ(folder.read("savedData.txt"), score(n));
  }
  ASSERT_TRUE(writer.save("other.txt", score(1)));
  EXPECT_EQ(folder.read("other.txt"), score(1));
  EXPECT_EQ(writer.flushed(), 0u);
  disk.release();
  writer.flush();
  EXPECT_EQ(writer.written(), 6u);
  EXPECT_EQ(writer.flushed(), 6u);
  EXPECT_EQ(writer.failed(), 0u);
  EXPECT_EQ(folder.read("savedData.txt"), score(50));
}

TEST(RecordWriter, BothModesKeepEverySaveAndEndWithTheLastOnDisk) {
  TempFolder folder;
  for (auto mode : {kit::RecordWriter::Mode::Background, kit::RecordWriter::Mode::Synchronous}) {
    SCOPED_TRACE(mode == kit::RecordWriter::Mode::Background ? "background" : "synchronous");
    {
      kit::RecordWriter writer(folder.path().string(), mode);
      for (int n = 1; n <= 100; ++n) {
        ASSERT_TRUE(writer.save("savedData.txt", score(n)));
        ASSERT_EQ(folder.read("savedData.txt"), score(n));
      }
      if (mode == kit::RecordWriter::Mode::Synchronous) {
        EXPECT_EQ(writer.flushed(), 100u);
      }
      writer.flush();
      EXPECT_EQ(writer.written(), 100u);
      EXPECT_EQ(writer.flushed(), 100u);
      EXPECT_EQ(writer.failed(), 0u);
    }
    EXPECT_EQ(folder.read("savedData.txt"), score(100));
  }
}

// The merge sees what is on disk under the folder's lock; the table as merged is saved and
// given back.
TEST(RecordWriter, AMergeSeesTheFileAndDecidesWhatIsSaved) {
  TempFolder folder;
  kit::RecordWriter writer(folder.path().string());
  std::vector<nlohmann::json> seen;
  auto keepLarger = [&](const std::optional<nlohmann::json>& disk, nlohmann::json& table) {
    seen.push_back(disk ? *disk : nullptr);
    if (disk && (*disk)["lastHighScore"] > table["lastHighScore"])
      table["lastHighScore"] = (*disk)["lastHighScore"];
  };
  EXPECT_EQ(writer.save("savedData.txt", score(300), keepLarger), score(300));
  EXPECT_EQ(writer.save("savedData.txt", score(100), keepLarger), score(300));
  EXPECT_EQ(folder.read("savedData.txt"), score(300));
  EXPECT_EQ(seen, (std::vector<nlohmann::json>{nullptr, score(300)}));
}

TEST(RecordWriter, AFailedWriteIsCountedAndTheWriterGoesOn) {
  TempFolder folder;
  fs::path gone = folder.path() / "gone";
  kit::RecordWriter writer(gone.string());
  EXPECT_FALSE(writer.save("savedData.txt", score(1)));
  writer.flush();
  EXPECT_EQ(writer.failed(), 1u);
  fs::create_directories(gone);
  EXPECT_TRUE(writer.save("savedData.txt", score(2)));
  writer.flush();
  EXPECT_EQ(writer.written(), 1u);
  std::ifstream in(gone / "savedData.txt");
  EXPECT_EQ(nlohmann::json::parse(in, nullptr, false), score(2));
}

TEST(RecordWriter, WithoutAFolderNothingIsSaved) {
  kit::RecordWriter writer(std::string{});
  EXPECT_FALSE(writer.save("savedData.txt", score(1)));
  writer.flush();
  EXPECT_EQ(writer.written() + writer.failed(), 0u);
}

}  // namespace
