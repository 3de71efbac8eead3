// Images: every file the game loads is there, at the size it is placed at,
// with its "@2x" partner, and every sprite sheet has the catalogue's layout.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/assets/asset_catalogue.h"
#include "tests/assets/image_file.h"

namespace assets_test {
namespace {

TEST(AssetImages, PlacedImagesHaveTheirSizeAndHiResPartner) {
  for (const PlacedImage& p : kPlacedImages) {
    SCOPED_TRACE(p.path);
    Image img = loadImage(assetPath(p.path));
    ASSERT_TRUE(img.loaded()) << "missing or unreadable";
    EXPECT_EQ(img.width, p.width);
    EXPECT_EQ(img.height, p.height);
    std::string hi = hiResName(p.path);
    if (p.hiRes) {
      Image big = loadImage(assetPath(hi));
      ASSERT_TRUE(big.loaded()) << hi << " missing";
      EXPECT_EQ(big.width, 2 * p.width) << hi;
      EXPECT_EQ(big.height, 2 * p.height) << hi;
    }
  }
}

TEST(AssetImages, NaturalSizeImagesExistWithinTheirRoom) {
  for (const NaturalImage& n : kNaturalImages) {
    SCOPED_TRACE(n.path);
    Image img = loadImage(assetPath(n.path));
    ASSERT_TRUE(img.loaded());
    EXPECT_LE(img.width, n.maxWidth);
    EXPECT_LE(img.height, n.maxHeight);
    EXPECT_GT(maxAlpha(img, 0, 0, img.width, img.height), 200) << "nothing visible";
  }
}

TEST(AssetImages, FullScreenPicturesAreOpaque) {
  // The backgrounds fill the letterbox bands: no see-through corner may show the stage.
  for (const char* path : kOpaquePictures) {
    SCOPED_TRACE(path);
    Image img = loadImage(assetPath(path));
    ASSERT_TRUE(img.loaded());
    for (auto [x, y] : {std::pair{0, 0},
                        {img.width - 1, 0},
                        {0, img.height - 1},
                        {img.width - 1, img.height - 1},
                        {img.width / 2, img.height / 2}})
      EXPECT_EQ(img.alpha(x, y), 255) << x << "," << y;
  }
}

// The first pixel on the border of the w x h box at (x0, y0) that is not fully transparent,
// as "x,y alpha a"; "" when there is none.
std::string opaqueBorderPixel(const Image& img, int x0, int y0, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (border && img.alpha(x0 + x, y0 + y) != 0)
        return std::to_string(x) + "," + std::to_string(y) + " alpha " +
               std::to_string(img.alpha(x0 + x, y0 + y));
    }
  return "";
}

bool coversTheScreen(const std::string& path) {
  for (const char* p : kOpaquePictures)
    if (path == p) return true;
  for (const char* p : kScreenLayers)
    if (path == p) return true;
  return false;
}

TEST(AssetImages, ImagesThatFadeOutAreTransparentAllAlongTheirBorder) {
  // A glow or a soft edge cut by the image border shows as a box around the picture.
  std::vector<std::string> files;
  for (const PlacedImage& p : kPlacedImages) {
    if (coversTheScreen(p.path)) continue;
    files.push_back(p.path);
    if (p.hiRes) files.push_back(hiResName(p.path));
  }
  for (const NaturalImage& n : kNaturalImages) files.push_back(n.path);
  for (const std::string& f : files) {
    Image img = loadImage(assetPath(f));
    ASSERT_TRUE(img.loaded()) << f;
    EXPECT_EQ(opaqueBorderPixel(img, 0, 0, img.width, img.height), "") << f;
  }
  // Each frame of a sheet is drawn on its own, so each fades out inside its own border.
  for (const Sheet& s : kSheets) {
    Image img = loadImage(assetPath(s.path));
    ASSERT_TRUE(img.loaded()) << s.path;
    int columns = img.width / s.frameWidth;
    for (int i = 0; i < s.frames; ++i) {
      int x = (i % columns) * s.frameWidth, y = (i / columns) * s.frameHeight;
      EXPECT_EQ(opaqueBorderPixel(img, x, y, s.frameWidth, s.frameHeight), "")
          << s.path << " frame " << i + 1;
    }
  }
}

TEST(AssetSheets, SheetsHoldWholeFramesInTheCatalogueCount) {
  for (const Sheet& s : kSheets) {
    SCOPED_TRACE(s.path);
    Image img = loadImage(assetPath(s.path));
    ASSERT_TRUE(img.loaded());
    EXPECT_EQ(img.width % s.frameWidth, 0);
    EXPECT_EQ(img.height % s.frameHeight, 0);
    EXPECT_EQ((img.width / s.frameWidth) * (img.height / s.frameHeight), s.frames);
    // A denser partner is the same sheet at twice the size, frame for frame.
    Image hi = loadImage(assetPath(hiResName(s.path)));
    if (s.hiRes) {
      ASSERT_TRUE(hi.loaded());
    }
    if (hi.loaded()) {
      EXPECT_EQ(hi.width, 2 * img.width);
      EXPECT_EQ(hi.height, 2 * img.height);
    }
  }
}

// Frame i (from 0) of a sheet, numbered row by row.
struct FrameAt {
  int x, y;
};
FrameAt frameAt(const Image& img, const Sheet& s, int i) {
  int columns = img.width / s.frameWidth;
  return {(i % columns) * s.frameWidth, (i / columns) * s.frameHeight};
}

long totalAlpha(const Image& img, const Sheet& s, FrameAt f) {
  long t = 0;
  for (int y = 0; y < s.frameHeight; ++y)
    for (int x = 0; x < s.frameWidth; ++x) t += img.alpha(f.x + x, f.y + y);
  return t;
}

TEST(AssetSheets, ShownFramesAreVisibleAndOneShotsFadeOut) {
  for (const Sheet& s : kSheets) {
    SCOPED_TRACE(s.path);
    Image img = loadImage(assetPath(s.path));
    ASSERT_TRUE(img.loaded());
    // Looping sheets show something on every frame; a one-shot at least over its first half.
    int mustShow = s.endsEmpty ? s.shownFrames / 2 : s.shownFrames;
    for (int i = 0; i < mustShow; ++i) {
      FrameAt f = frameAt(img, s, i);
      EXPECT_GT(maxAlpha(img, f.x, f.y, s.frameWidth, s.frameHeight), 60) << "frame " << i + 1;
    }
    if (!s.endsEmpty) continue;
    // A one-shot stays on its last shown frame, so it fades steadily and that frame is empty.
    for (int i = s.shownFrames / 2; i < s.shownFrames; ++i) {
      long now = totalAlpha(img, s, frameAt(img, s, i)),
           before = totalAlpha(img, s, frameAt(img, s, i - 1));
      EXPECT_LE(now, before * 11 / 10) << "frame " << i + 1 << " brighter than the one before";
    }
    FrameAt f = frameAt(img, s, s.shownFrames - 1);
    EXPECT_LE(maxAlpha(img, f.x, f.y, s.frameWidth, s.frameHeight), 8)
        << "last shown frame " << s.shownFrames << " still shows the explosion";
  }
}

TEST(AssetSheets, AnimationsChangeFromFrameToFrame) {
  for (const Sheet& s : kSheets) {
    SCOPED_TRACE(s.path);
    Image img = loadImage(assetPath(s.path));
    ASSERT_TRUE(img.loaded());
    FrameAt a = frameAt(img, s, 0), b = frameAt(img, s, 1);
    long diff = 0;
    for (int y = 0; y < s.frameHeight; ++y)
      for (int x = 0; x < s.frameWidth; ++x)
        for (int c = 0; c < 4; ++c)
          diff += std::abs(img.pixel(a.x + x, a.y + y)[c] - img.pixel(b.x + x, b.y + y)[c]);
    EXPECT_GT(diff, 0) << "frames 1 and 2 are identical";
  }
}

TEST(AssetSheets, RocksShowDiscsOfTheirBodySize) {
  struct Expect {
    int sheet;
    double across;
  };
  // The visible rock is close to its body: about 60, 35 and 20 units across.
  for (Expect e : {Expect{0, 60}, Expect{1, 35}, Expect{2, 20}}) {
    const Sheet& s = kSheets[e.sheet];
    SCOPED_TRACE(s.path);
    Image img = loadImage(assetPath(s.path));
    ASSERT_TRUE(img.loaded());
    double sum = 0;
    for (int i = 0; i < s.frames; ++i) {
      FrameAt f = frameAt(img, s, i);
      Extent x = frameExtent(img, f.x, f.y, s.frameWidth, s.frameHeight, 128);
      ASSERT_FALSE(x.empty());
      ASSERT_GT(x.left, 0) << "frame " << i + 1 << " touches the edge";
      ASSERT_LT(x.right, s.frameWidth - 1) << "frame " << i + 1 << " touches the edge";
      sum += (x.width() + x.height()) / 2.0;
    }
    EXPECT_NEAR(sum / s.frames, e.across, e.across * 0.15);
  }
}

TEST(AssetSheets, MeteorHeadIsAtTheLeftEnd) {
  const Sheet& s = kSheets[3];
  Image img = loadImage(assetPath(s.path));
  ASSERT_TRUE(img.loaded());
  for (int i = 0; i < s.frames; ++i) {
    FrameAt f = frameAt(img, s, i);
    // The brightest, most solid column lies in the left fifth of the frame.
    int bestX = 0;
    long best = -1;
    for (int x = 0; x < s.frameWidth; ++x) {
      long col = 0;
      for (int y = 0; y < s.frameHeight; ++y) col += img.alpha(f.x + x, f.y + y);
      if (col > best) best = col, bestX = x;
    }
    EXPECT_LT(bestX, s.frameWidth / 5) << "frame " << i + 1;
  }
}

TEST(AssetImages, ShipPointsUp) {
  Image img = loadImage(assetPath("images/ship.png"));
  ASSERT_TRUE(img.loaded());
  // Narrow at the top (the nose), wide in the lower half (the wings).
  auto rowWidth = [&](int y) {
    int l = img.width, r = -1;
    for (int x = 0; x < img.width; ++x)
      if (img.alpha(x, y) > 128) l = std::min(l, x), r = std::max(r, x);
    return r < l ? 0 : r - l + 1;
  };
  int widest = 0, widestRow = 0;
  for (int y = 0; y < img.height; ++y)
    if (rowWidth(y) > widest) widest = rowWidth(y), widestRow = y;
  EXPECT_GT(widestRow, img.height / 2);
  EXPECT_LT(rowWidth(img.height / 8), widest / 3);
}

TEST(AssetImages, PressedButtonsLookDifferent) {
  const std::pair<const char*, const char*> pairs[] = {
      {"images/button-up.png", "images/button-down.png"},
      {"images/music-up.png", "images/music-down.png"},
      {"images/gear-up.png", "images/gear-down.png"},
      {"images/interface/setting-long.png", "images/interface/setting-long-down.png"},
      {"images/interface/setting-wide.png", "images/interface/setting-wide-down.png"},
      {"images/interface/setting-square.png", "images/interface/setting-square-down.png"},
      {"images/home-button.png", "images/home-button-down.png"},
      {"images/exit-buttons.png", "images/exit-button-down.png"},
      {"images/interface/buttonA.png", "images/interface/buttonAOver.png"},
      {"images/interface/buttonB.png", "images/interface/buttonBOver.png"}};
  for (auto [up, down] : pairs) {
    SCOPED_TRACE(up);
    Image a = loadImage(assetPath(up)), b = loadImage(assetPath(down));
    ASSERT_TRUE(a.loaded() && b.loaded());
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    double diff = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) diff += std::abs(a.rgba[i] - b.rgba[i]);
    EXPECT_GT(diff / a.rgba.size(), 10.0) << "pressed image too close to the normal one";
  }
}

TEST(AssetImages, StreakTextureIsWhiteAndFadesOutAtBothEnds) {
  Image img = loadImage(assetPath("fx/textures/texture-5.png"));
  ASSERT_TRUE(img.loaded());
  const int h = img.height;
  int top = maxAlpha(img, 0, 0, img.width, h / 10);
  int foot = maxAlpha(img, 0, h - h / 20, img.width, h / 20);
  int body = maxAlpha(img, 0, h / 2, img.width, h / 2 - h / 10);
  EXPECT_GT(body, 200);
  EXPECT_LT(top, body / 4);
  // Every streak stands on the same line: its foot fades in slowly, so that line shows no
  // edge.
  EXPECT_LT(foot, body / 4);
  int rowPeak = 0;
  for (int y = h - 1; y >= h / 2; --y) {
    int row = maxAlpha(img, 0, y, img.width, 1);
    EXPECT_LE(row - rowPeak, 8) << "row " << y << " jumps up from the one below";
    rowPeak = std::max(rowPeak, row);
  }
  // Sides fade out as well.
  EXPECT_LT(maxAlpha(img, 0, 0, 1, h), 10);
  EXPECT_LT(maxAlpha(img, img.width - 1, 0, 1, h), 10);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.pixel(x, y);
      if (p[3] < 16) continue;
      ASSERT_GE(p[0], 240);
      ASSERT_GE(p[1], 240);
      ASSERT_GE(p[2], 240);
    }
}

TEST(AssetFiles, FontsAndTheirLicenceAreBundled) {
  for (const char* f : {"fonts/Orbitron-Bold.ttf", "fonts/Orbitron-Regular.ttf", "fonts/OFL.txt",
                        "fonts/Oxanium-Bold.ttf", "fonts/OFL-Oxanium.txt"}) {
    std::error_code ec;
    auto size = std::filesystem::file_size(assetPath(f), ec);
    EXPECT_FALSE(ec) << f << " missing";
    EXPECT_GT(size, 1000u) << f;
  }
}

}  // namespace
}  // namespace assets_test
