#include "kit/table_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string kName = "savedData.txt";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

int lineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Every name in the folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

nlohmann::json record(int score, std::size_t padding = 0) {
  return {{"lastHighScore", score}, {"pad", std::string(padding, 'p')}};
}

class TableStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.made()); }

  test_support::TempFolder folder_{"table_store_test"};
  const fs::path& root_ = folder_.path();
};

TEST_F(TableStoreTest, SavedTableComesBackInALaterRun) {
  nlohmann::json table = {{"lastHighScore", 1500}, {"name", "Zoë"}, {"list", {1, 2.5, "x"}}};
  {
    kit::TableStore store(root_.string());  // no trailing slash
    ASSERT_TRUE(store.save(kName, {{"lastHighScore", 20}}));
    ASSERT_TRUE(store.save(kName, table));  // replaces the first
  }
  kit::TableStore later(root_.string() + "/");
  EXPECT_EQ(later.load(kName), table);
  EXPECT_EQ(namesIn(root_), std::vector<std::string>{kName});        // no temporary file left
  EXPECT_EQ(nlohmann::json::parse(readFile(root_ / kName)), table);  // the file is plain JSON
}

TEST_F(TableStoreTest, MissingFileGivesNothingQuietly) {
  kit::TableStore store(root_.string());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.load(kName).has_value());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(namesIn(root_).empty());
}

TEST_F(TableStoreTest, NoFolderMeansNoSaving) {
  kit::TableStore store("");
  EXPECT_FALSE(store.save(kName, record(1)));
  EXPECT_FALSE(store.load(kName).has_value());
}

TEST_F(TableStoreTest, DamagedFileIsMovedAsideAndKept) {
  struct Case {
    const char* what;
    std::string content;
  };
  const std::vector<Case> cases = {
      {"cut off mid-write", "{\"lastHighScore\": 12"},
      {"empty", ""},
      {"not JSON", std::string("\xff\xfe\x00garbage", 10)},
      {"JSON but not a table", "[1, 2, 3]"},
      {"a bare number", "1500"},
      // Copying or writing a value this deep would run out of stack at every start.
      {"nested too deep",
       "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + ", \"lastHighScore\":3}"},
      {"a number out of range", "{\"lastHighScore\": 1e999}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_);
    fs::create_directory(root_);
    // An earlier damaged copy must survive: the new one takes the next number.
    writeFile(root_ / (kName + ".damaged-1"), "earlier");
    writeFile(root_ / kName, c.content);

    kit::TableStore store(root_.string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.load(kName).has_value());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(said), 1) << said;
    EXPECT_NE(said.find(kName + ".damaged-2"), std::string::npos) << said;

    EXPECT_FALSE(fs::exists(root_ / kName));
    EXPECT_EQ(readFile(root_ / (kName + ".damaged-1")), "earlier");
    EXPECT_EQ(readFile(root_ / (kName + ".damaged-2")), c.content);

    // The game starts afresh and its next save works.
    ASSERT_TRUE(store.save(kName, record(0)));
    EXPECT_EQ(store.load(kName), record(0));
  }
}

TEST_F(TableStoreTest, UnreadableRecordIsMovedAside) {
  fs::create_directory(root_ / kName);  // opens, but cannot be read as a file
  kit::TableStore store(root_.string());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.load(kName).has_value());
  EXPECT_EQ(lineCount(testing::internal::GetCapturedStderr()), 1);
  EXPECT_TRUE(fs::is_directory(root_ / (kName + ".damaged-1")));
  EXPECT_FALSE(fs::exists(root_ / kName));
}

// Whatever stands in the record's place that is not a small regular file is found out at once:
// a FIFO with no writer would hang a blocking open or read, and a link to /dev/zero or a huge
// file would be read into memory without end. Each is kept aside with one line.
TEST_F(TableStoreTest, ARecordThatIsNotASmallRegularFileIsMovedAsideAtOnce) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"one byte over the cap",
       [](const fs::path& p) {
         writeFile(p, "{\"lastHighScore\": 1, \"pad\": \"" +
                          std::string(kit::TableStore::kMaxBytes, 'p') + "\"}");
       }},
  };
  ::alarm(20);  // a load that blocks ends the test instead of hanging it
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_);
    fs::create_directories(root_);
    c.make(root_ / kName);
    kit::TableStore store(root_.string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.load(kName).has_value());
    EXPECT_EQ(lineCount(testing::internal::GetCapturedStderr()), 1);
    EXPECT_EQ(namesIn(root_), std::vector<std::string>{kName + ".damaged-1"});
    // The next save starts afresh beside what was kept.
    EXPECT_TRUE(store.save(kName, record(5)));
    EXPECT_EQ(store.load(kName), record(5));
  }
  ::alarm(0);
}

// Two processes saving into one folder at once: each save reads the file under the folder's
// lock, so a merge that keeps the larger best never loses one to the other process's save.
TEST_F(TableStoreTest, OverlappingSaversWithAMergeKeepTheLargerBest) {
  auto keepLarger = [](const std::optional<nlohmann::json>& disk, nlohmann::json& table) {
    if (disk && (*disk)["lastHighScore"] > table["lastHighScore"])
      table["lastHighScore"] = (*disk)["lastHighScore"];
  };
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    fs::remove(root_ / kName);
    // One child saves 1..100 by ones, the other 1000 once and then small scores.
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
      children[c] = ::fork();
      ASSERT_GE(children[c], 0);
      if (children[c] == 0) {
        kit::TableStore store(root_.string());
        for (int i = 1; i <= 100; ++i) {
          nlohmann::json table = record(c == 0 ? i : (i == 1 ? 1000 : i % 7));
          if (!store.replace(kName, table, keepLarger)) ::_exit(1);
        }
        ::_exit(0);
      }
    }
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(kit::TableStore(root_.string()).load(kName).value_or(nullptr)["lastHighScore"], 1000);
  }
}

TEST_F(TableStoreTest, FailedSaveKeepsTheOldRecord) {
  kit::TableStore store(root_.string());
  ASSERT_TRUE(store.save(kName, record(700)));
  const std::string before = readFile(root_ / kName);

  // The target name is taken by a folder: the rename over it fails.
  const std::string blocked = "blocked.txt";
  fs::create_directory(root_ / blocked);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.save(blocked, record(1)));
  EXPECT_EQ(lineCount(testing::internal::GetCapturedStderr()), 1);
  EXPECT_TRUE(fs::is_directory(root_ / blocked));

  // The folder is gone.
  kit::TableStore nowhere((root_ / "missing").string());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(nowhere.save(kName, record(2)));
  EXPECT_EQ(lineCount(testing::internal::GetCapturedStderr()), 1);
  EXPECT_FALSE(fs::exists(root_ / "missing"));

  // Not a table.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.save(kName, nlohmann::json::array({1, 2})));
  EXPECT_EQ(lineCount(testing::internal::GetCapturedStderr()), 1);

  EXPECT_EQ(readFile(root_ / kName), before);
  std::vector<std::string> expected = {blocked, kName};
  EXPECT_EQ(namesIn(root_), expected);  // no temporary file left behind
}

TEST_F(TableStoreTest, FullDiskKeepsTheOldRecord) {
  kit::TableStore store(root_.string());
  ASSERT_TRUE(store.save(kName, record(900)));
  const std::string before = readFile(root_ / kName);

  // A child whose file size limit stands in for a full disk: its writes stop at 4 KB.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    bool saved = kit::TableStore(root_.string()).save(kName, record(901, 64 * 1024));
    ::_exit(saved ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save should have reported failure";

  EXPECT_EQ(readFile(root_ / kName), before);
  EXPECT_EQ(namesIn(root_), std::vector<std::string>{kName});
}

TEST_F(TableStoreTest, NamesThatLeaveTheFolderAreRefused) {
  fs::create_directory(root_ / "data");
  kit::TableStore store((root_ / "data").string());
  for (const std::string name : {"../escape.txt", "sub/file.txt", "..", "", "a..b"}) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.save(name, record(1)));
    EXPECT_FALSE(store.load(name).has_value());
    EXPECT_EQ(lineCount(testing::internal::GetCapturedStderr()), 2);
  }
  EXPECT_EQ(namesIn(root_), std::vector<std::string>{"data"});
  EXPECT_TRUE(namesIn(root_ / "data").empty());
}

// Saves that keep failing (here the record's name is taken by a folder) say so once, and again
// only after a save has worked in between.
TEST_F(TableStoreTest, RepeatedSaveFailuresAreSaidOnce) {
  kit::TableStore store(root_.string());
  auto linesFrom = [&](int saves, bool expectSaved) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < saves; ++i) EXPECT_EQ(store.save(kName, record(i)), expectSaved);
    return lineCount(testing::internal::GetCapturedStderr());
  };
  fs::create_directory(root_ / kName);
  EXPECT_EQ(linesFrom(19, false), 1);
  fs::remove(root_ / kName);
  EXPECT_EQ(linesFrom(2, true), 0);
  fs::remove(root_ / kName);
  fs::create_directory(root_ / kName);
  EXPECT_EQ(linesFrom(5, false), 1);
  // A refused table is the caller's mistake and is said every time.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.save(kName, nlohmann::json::array()));
  EXPECT_FALSE(store.save(kName, nlohmann::json::array()));
  EXPECT_EQ(lineCount(testing::internal::GetCapturedStderr()), 2);
}

// Loads and saves clear the temporary files that killed saves left beside the record, and only
// those: not another record's, not other names, not links, and not one that a running save holds.
TEST_F(TableStoreTest, StaleTemporaryFilesOfTheRecordAreCleared) {
  const std::vector<std::string> kept = {
      "other.txt.tmp-Ab12Cd",  // another record's
      kName + ".tmp-Ab12C",    // not the pattern: five letters
      kName + ".tmp-Ab12Cd7",  //   seven
      kName + ".tmp-Ab-2Cd",   //   a sign
      kName + ".tmp-Held01",   // held by a save in progress
      kName + ".tmp-Link01",   // a link
      kName + ".damaged-1",    // a damaged record kept aside
      "notes.txt",
  };
  for (bool bySave : {false, true}) {
    SCOPED_TRACE(bySave ? "save" : "load");
    fs::remove_all(root_);
    fs::create_directory(root_);
    writeFile(root_ / kName, record(5).dump());
    for (const std::string& name : {kName + ".tmp-Ab12Cd", kName + ".tmp-zzzzzz"})
      writeFile(root_ / name, std::string(1000, 'x'));
    for (const std::string& name : kept)
      if (name.find("Link") == std::string::npos) writeFile(root_ / name, "keep");
    fs::create_symlink(root_ / "notes.txt", root_ / (kName + ".tmp-Link01"));
    int held = ::open((root_ / (kName + ".tmp-Held01")).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    kit::TableStore store(root_.string());
    if (bySave)
      ASSERT_TRUE(store.save(kName, record(6)));
    else
      ASSERT_EQ(store.load(kName), record(5));
    ::close(held);

    std::vector<std::string> expected = kept;
    expected.push_back(kName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(root_), expected);
    EXPECT_EQ(readFile(root_ / "notes.txt"), "keep");
  }
}

// Reads what has happened in a folder, to kill a saving process at chosen steps of its save.
class FolderWatch {
 public:
  explicit FolderWatch(const fs::path& folder) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) {
      ::inotify_add_watch(fd_, folder.c_str(),
                          IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
    }
  }
  ~FolderWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }

  // Waits for the next changes (file made, written, closed, renamed in) and gives their number;
  // 0 after five seconds without any.
  int next() {
    pollfd waiting = {fd_, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) <= 0) return 0;
    return drain();
  }
  // Forgets the changes seen so far.
  int drain() {
    alignas(inotify_event) char buffer[4096];
    int count = 0;
    for (;;) {
      ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got <= 0) return count;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        ++count;
      }
    }
  }

 private:
  int fd_ = -1;
};

// A process killed at any step of a save leaves the previous record or the new one, whole.
TEST_F(TableStoreTest, KilledSaverLeavesARecordThatParses) {
  // So that writing the file takes a while, under the cap on what a load reads.
  constexpr std::size_t kPadding = kit::TableStore::kMaxBytes - 1024;
  kit::TableStore store(root_.string());
  ASSERT_TRUE(store.save(kName, record(0, kPadding)));
  FolderWatch watch(root_);
  ASSERT_TRUE(watch.ok());

  std::mt19937 rng(12345);
  int cutShort = 0;  // temporary files of saves that a kill cut short
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    watch.drain();
    int saving[2];
    ASSERT_EQ(::pipe(saving), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(saving[0]);
      kit::TableStore child(root_.string());
      for (int i = 1; i <= 1000; ++i) {
        char mark = 's';
        if (::write(saving[1], &mark, 1) != 1) ::_exit(2);  // tells the parent a save begins
        (void)child.save(kName, record(round * 1000 + i, kPadding));  // killed part-way
      }
      ::_exit(0);
    }
    ::close(saving[1]);
    char mark = 0;
    ASSERT_EQ(::read(saving[0], &mark, 1), 1);
    // Kill after a random number of changes in the folder: a file made, written, closed or
    // renamed in. So the kill falls at a different step of a save each round, however fast or
    // slow this build is.
    const int changes = 1 + static_cast<int>(rng() % 5);
    for (int seen = 0; seen < changes;) {
      int more = watch.next();
      ASSERT_GT(more, 0) << "the child changed nothing in the folder";
      seen += more;
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(saving[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    for (const std::string& name : namesIn(root_))
      if (name.find(".tmp-") != std::string::npos) ++cutShort;

    std::optional<nlohmann::json> loaded = store.load(kName);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE((*loaded)["lastHighScore"].is_number_integer());
    EXPECT_EQ((*loaded)["pad"].get<std::string>().size(), kPadding);
    // The load cleared what the killed save left.
    EXPECT_EQ(namesIn(root_), std::vector<std::string>{kName});
  }
  EXPECT_GT(cutShort, 0) << "no kill landed inside a save: the test proved nothing";
}

TEST_F(TableStoreTest, DataFolderFollowsTheXdgRules) {
  const std::string xdg = (root_ / "xdg").string();
  const std::string home = (root_ / "home").string();
  const std::string fromXdg = xdg + "/QuarroxGames/QuarroxLite/";
  const std::string fromHome = home + "/.local/share/QuarroxGames/QuarroxLite/";
  struct Case {
    const char* what;
    const char* xdgDataHome;
    const char* home;
    std::optional<std::string> folder;
  };
  const std::vector<Case> cases = {
      {"absolute XDG_DATA_HOME", xdg.c_str(), home.c_str(), fromXdg},
      {"absolute XDG_DATA_HOME, no HOME", xdg.c_str(), nullptr, fromXdg},
      {"empty XDG_DATA_HOME", "", home.c_str(), fromHome},
      {"relative XDG_DATA_HOME", "data/share", home.c_str(), fromHome},
      {"unset XDG_DATA_HOME", nullptr, home.c_str(), fromHome},
      {"relative HOME", nullptr, "home", std::nullopt},
      {"empty HOME", "rel", "", std::nullopt},
      {"neither set", nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "xdg");
    fs::remove_all(root_ / "home");
    testing::internal::CaptureStderr();
    std::optional<std::string> folder =
        kit::TableStore::defaultFolder("QuarroxGames", "QuarroxLite", c.xdgDataHome, c.home);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(folder, c.folder);
    if (c.folder) {
      EXPECT_TRUE(fs::is_directory(*c.folder));
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(lineCount(said), 1) << said;
    }
  }
}

TEST_F(TableStoreTest, DataFolderThatCannotBeMadeDisablesSaving) {
  writeFile(root_ / "file", "not a folder");
  const std::string xdg = (root_ / "file").string();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(kit::TableStore::defaultFolder("Org", "App", xdg.c_str(), nullptr).has_value());
  EXPECT_EQ(lineCount(testing::internal::GetCapturedStderr()), 1);
}

}  // namespace
