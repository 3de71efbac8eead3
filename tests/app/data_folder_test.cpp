#include "app/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "replay_test_support.h"

namespace fs = std::filesystem;

namespace {

// Why a folder cannot hold the record, in the words the message uses; a folder that can is made.
TEST(DataFolder, SaysWhyAFolderCannotBeUsed) {
  replay_test::TempFolder dir;
  replay_test::writeFile(dir.file("file"), "x");
  struct Case {
    std::string path, problem;
  } cases[] = {
      {dir.file("file"), "it is not a folder"},
      {dir.file("file") + "/below", "a part of the path is not a folder"},
      {dir.file("new/and/deeper"), ""},
      {dir.path(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(app::dataFolderProblem(c.path), c.problem);
  }
  EXPECT_TRUE(fs::is_directory(dir.file("new/and/deeper")));
  // Read-only is told apart wherever the system has a read-only mount to try it on.
  if (fs::is_directory("/proc/1") && ::access("/proc/1", W_OK) != 0 && errno == EROFS) {
    EXPECT_EQ(app::dataFolderProblem("/proc/1"), "it is on a read-only file system");
  }
}

TEST(DataFolder, TheMessageEscapesThePath) {
  EXPECT_EQ(app::dataFolderMessage("/tmp/a\nb\x1b[2J", "it is not a folder"),
            "cannot use \"/tmp/a\\nb\\x1b[2J\" as the data folder: it is not a folder");
}

}  // namespace
