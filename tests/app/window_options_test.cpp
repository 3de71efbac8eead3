#include "app/window_options.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowCommandLine, VersionMuteAndHelpAreReadAndHelpNamesTheControls) {
  auto r = app::parseWindowOptions({"--mute", "--version"});
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(r.options.mute);
  EXPECT_TRUE(r.options.version);
  EXPECT_EQ(app::parseWindowOptions({"--bogus"}).error, "unknown option \"--bogus\"");
  std::string usage = app::usageText();
  for (const char* word : {"--version", "--mute", "Space", "F11", "Alt+Enter", "Gamepad", "Esc"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
