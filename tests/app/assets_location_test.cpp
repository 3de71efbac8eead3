// Where the program looks for its assets without --assets: the build tree, an installed
// tree wherever it was moved to, then the install prefix.
#include "app/assets_location.h"

#include <gtest/gtest.h>

#include "app/build_info.h"
#include "tests/app/replay_test_support.h"

namespace fs = std::filesystem;

namespace {

class AssetsLocation : public ::testing::Test {
 protected:
  replay_test::TempFolder tree;
  fs::path root{tree.path()};
  fs::path bin = root / "bin";
  fs::path installedData = (bin / app::install::kDataFromProgram).lexically_normal();
  void SetUp() override { fs::create_directories(bin); }
};

TEST_F(AssetsLocation, AMovedInstalledTreeFindsItsOwnDataFolder) {
  fs::create_directories(installedData);
  EXPECT_EQ(app::findAssetsDir(bin), installedData.string());
  // The data folder lies inside the tree, not at the prefix the build was set up for.
  EXPECT_EQ(installedData.string().rfind(root.string(), 0), 0u);
}

TEST_F(AssetsLocation, AssetsBesideTheProgramComeFirst) {
  fs::create_directories(installedData);
  fs::create_directories(bin / "assets");
  EXPECT_EQ(app::findAssetsDir(bin), (bin / "assets").string());
}

TEST_F(AssetsLocation, WithNothingBesideItTheInstallPrefixIsNamed) {
  // A plain file where a folder belongs does not count either.
  replay_test::writeFile((bin / "assets").string(), "");
  EXPECT_EQ(app::findAssetsDir(bin), app::install::kDataDir);
  EXPECT_EQ(app::findAssetsDir(fs::path()), app::install::kDataDir);
}

}  // namespace
