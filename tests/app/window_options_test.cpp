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

// Sizes past an 8K screen are refused (a 16384x16384 window costs 1 GiB a frame), and what the
// player typed is quoted escaped, so it cannot split or colour the line.
TEST(WindowCommandLine, SizesUpToAnEightKScreenAndEscapedOptions) {
  struct Case {
    std::string size, error;
  } cases[] = {
      {"960x640", ""},
      {"7680x4320", ""},
      {"7681x640", "--size is at most 7680x4320, not 7681x640"},
      {"960x4321", "--size is at most 7680x4320, not 960x4321"},
      {"16384x16384", "--size is at most 7680x4320, not 16384x16384"},
      {"0x640", "--size wants WIDTHxHEIGHT, e.g. 960x640, not \"0x640\""},
      {"9\n\x1b[31m", "--size wants WIDTHxHEIGHT, e.g. 960x640, not \"9\\n\\x1b[31m\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(app::parseWindowOptions({"--size", c.size}).error, c.error);
  }
  EXPECT_EQ(app::parseWindowOptions({"--x\r\x1b[2J"}).error, "unknown option \"--x\\r\\x1b[2J\"");
}

}  // namespace
