#include "kit/record_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quarrox-writer-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  nlohmann::json read(const std::string& name) const {
    std::ifstream in(path_ / name);
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
  }

 private:
  fs::path path_;
};

// A write function that records what it was given and can hold the next write until released,
// so a test can line tables up behind a write under way without any timing.
class HeldWrites {
 public:
  bool write(const std::string& name, const nlohmann::json& table) {
    std::unique_lock<std::mutex> lock(mutex_);
    started_++;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !holding_; });
    written_.emplace_back(name, table);
    return true;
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
  std::vector<std::pair<std::string, nlohmann::json>> written() {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
  }
  kit::RecordWriter::WriteFn fn() {
    return [this](const std::string& n, const nlohmann::json& t) { return write(n, t); };
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool holding_ = false;
  int started_ = 0;
  std::vector<std::pair<std::string, nlohmann::json>> written_;
};

nlohmann::json score(int n) { return {{"lastHighScore", n}}; }

TEST(RecordWriter, TablesWaitingBehindAWriteAreReplacedByTheNewestOfTheirName) {
  HeldWrites disk;
  kit::RecordWriter writer(disk.fn());
  disk.hold();
  writer.save("savedData.txt", score(10));
  disk.waitForStarted(1);  // 10 is under way and held
  for (int n = 20; n <= 50; n += 10) writer.save("savedData.txt", score(n));
  writer.save("other.txt", score(1));
  disk.release();
  writer.flush();
  auto w = disk.written();
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0], std::make_pair(std::string("savedData.txt"), score(10)));
  // Each name's latest, once; 20, 30 and 40 were never started.
  EXPECT_EQ(std::count(w.begin(), w.end(), std::make_pair(std::string("savedData.txt"), score(50))),
            1);
  EXPECT_EQ(std::count(w.begin(), w.end(), std::make_pair(std::string("other.txt"), score(1))), 1);
  EXPECT_EQ(writer.written(), 3u);
  EXPECT_EQ(writer.superseded(), 3u);
}

TEST(RecordWriter, SaveReturnsWhileTheDiskIsBusy) {
  HeldWrites disk;
  kit::RecordWriter writer(disk.fn());
  disk.hold();
  writer.save("savedData.txt", score(1));
  disk.waitForStarted(1);
  writer.save("savedData.txt", score(2));  // would hang here if it waited for the write
  EXPECT_TRUE(disk.written().empty());
  disk.release();
}

TEST(RecordWriter, EndingTheWriterWritesWhatIsStillWaiting) {
  TempFolder folder;
  {
    kit::RecordWriter writer(folder.path().string());
    for (int n = 1; n <= 200; ++n) writer.save("savedData.txt", score(n));
  }
  EXPECT_EQ(folder.read("savedData.txt"), score(200));
}

TEST(RecordWriter, EveryTableHandedOverIsWrittenOrSupersededAndTheDiskHoldsTheLast) {
  TempFolder folder;
  for (auto mode : {kit::RecordWriter::Mode::Background, kit::RecordWriter::Mode::Synchronous}) {
    SCOPED_TRACE(mode == kit::RecordWriter::Mode::Background ? "background" : "synchronous");
    kit::RecordWriter writer(folder.path().string(), mode);
    for (int n = 1; n <= 100; ++n) writer.save("savedData.txt", score(n));
    if (mode == kit::RecordWriter::Mode::Synchronous) {
      EXPECT_EQ(folder.read("savedData.txt"), score(100)) << "written before save returns";
      EXPECT_EQ(writer.written(), 100u);
    }
    writer.flush();
    EXPECT_EQ(folder.read("savedData.txt"), score(100));
    EXPECT_EQ(writer.written() + writer.superseded(), 100u);
    EXPECT_EQ(writer.failed(), 0u);
  }
}

TEST(RecordWriter, AFailedWriteIsCountedAndTheWriterGoesOn) {
  TempFolder folder;
  fs::path gone = folder.path() / "gone";
  kit::RecordWriter writer(gone.string());
  writer.save("savedData.txt", score(1));
  writer.flush();
  EXPECT_EQ(writer.failed(), 1u);
  fs::create_directories(gone);
  writer.save("savedData.txt", score(2));
  writer.flush();
  EXPECT_EQ(writer.written(), 1u);
  std::ifstream in(gone / "savedData.txt");
  EXPECT_EQ(nlohmann::json::parse(in, nullptr, false), score(2));
}

TEST(RecordWriter, WithoutAFolderNothingIsSaved) {
  kit::RecordWriter writer(std::string{});
  writer.save("savedData.txt", score(1));
  writer.flush();
  EXPECT_EQ(writer.written() + writer.failed(), 0u);
}

}  // namespace
