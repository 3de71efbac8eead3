// What the texture cache says about image files it cannot use: one line each, naming what is
// wrong with the file, and nothing from the decoder itself.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/texture_cache.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads in binary so the image bytes come through unchanged. A file that does not open gives an
// empty string, which the size check in SetUp turns into a failure.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class TextureMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.made()) << "cannot make a temporary folder";
    dir_ = folder_.path();
    good_ = readFile(fs::path(QUARROX_TEST_ASSETS) / "images/button-up.png");
    // The tests change bytes at offset 16 and at 20 before the end, so a short or unread image
    // must stop them here.
    ASSERT_GT(good_.size(), 100u);
  }

  // What getting the file prints, asked twice.
  std::string said(const std::string& file) {
    // A new cache for each call, so nothing remembered from another file hides a message. Both
    // gets fall inside one capture: a second message for the same file would show up as a second
    // line.
    TextureCache cache(dir_.string(), "quarrox");
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache.get(file, false), nullptr);
    EXPECT_EQ(cache.get(file, false), nullptr);
    return testing::internal::GetCapturedStderr();
  }

  test_support::TempFolder folder_{"quarrox-textures"};
  fs::path dir_;
  std::string good_;
};

TEST_F(TextureMessages, EachProblemIsOneLineThatSaysWhatIsWrong) {
  std::string crc = good_;
  // A PNG ends with a 12-byte end chunk, and the 4 bytes before that are the previous chunk's
  // checksum. Going back 20 therefore lands in the data, and the flipped bit leaves every length
  // right but the checksum wrong.
  crc[good_.size() - 20] ^= 0x40;  // inside the last image data chunk
  std::string huge = good_;
  // The width is stored high byte first at offset 16, so 0x7f makes it over two thousand million.
  // The header's checksum no longer fits either, yet the line expected is the one about size.
  huge[16] = 0x7f;  // width in the header
  struct Case {
    const char* file;
    std::string bytes;
    std::string line;
  };
  const Case cases[] = {
      {"cut.png", good_.substr(0, good_.size() / 2), "is damaged (cut off inside a chunk)"},
      {"crc.png", crc, "is damaged (checksum wrong in chunk"},
      {"huge.png", huge, "pixels, over 8192 x 8192"},
      {"empty.png", "", "cannot be read"},
      {"text.png", "not an image at all", "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writeFile(dir_ / c.file, c.bytes);
    std::string out = said(c.file);
    // Searching backwards from position 0 can only match at the very start, so this asks that the
    // output begins with the path.
    EXPECT_EQ(out.rfind("quarrox: image " + (dir_ / c.file).string() + " ", 0), 0u) << out;
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  }
  // No file is written here, and the whole output is compared: a file that is absent has its own
  // wording, apart from one that cannot be read.
  EXPECT_EQ(said("missing.png"),
            "quarrox: image not found: " + (dir_ / "missing.png").string() + "\n");
}

TEST_F(TextureMessages, AWholeImageLoadsAtItsSize) {
  TextureCache cache(dir_.string(), "quarrox");
  writeFile(dir_ / "ok.png", good_);
  const engine::PixelSize size = cache.naturalSize("ok.png");
  EXPECT_GT(size.width, 0);
  EXPECT_GT(size.height, 0);
  testing::internal::CaptureStderr();
  EXPECT_NE(cache.get("ok.png", false), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace engine
