// The software renderer's shortcuts draw the same picture as the long way round: a stretched
// picture cut to the screen, a quarter turn from a copy turned once, an image let go while
// unused and read again.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/texture_cache.h"
#include "support/temp_folder.h"
#include "tests/support/engine_options.h"

namespace fs = std::filesystem;

namespace {

// An opaque picture of vertical bands, each w / colours.size() wide, left to right.
void writeBands(const fs::path& path, int w, int h, std::initializer_list<Uint32> colours) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  int band = w / static_cast<int>(colours.size()), x = 0;
  for (Uint32 c : colours) {
    SDL_Rect r{x, 0, band, h};
    SDL_FillRect(s, &r, 0xFF000000 | c);
    x += band;
  }
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}

class RenderEconomy : public ::testing::Test {
 protected:
  RenderEconomy() {
    fs::create_directories(dir / "images");
    eng = std::make_unique<engine::Engine>(test_support::contentOptions(dir.string()));
  }
  // The colour at device pixel (x, y) of a fresh frame.
  Uint32 at(int x, int y) {
    fs::path shot = dir / "shot.png";
    EXPECT_TRUE(eng->saveScreenshot(shot.string()));
    SDL_Surface* img = IMG_Load(shot.string().c_str());
    SDL_Surface* s = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(img);
    Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
    SDL_FreeSurface(s);
    return p;
  }
  test_support::TempFolder folder{"quarrox_render_economy"};
  const fs::path& dir = folder.path();
  std::unique_ptr<engine::Engine> eng;
};

constexpr Uint32 kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// A backdrop wider and taller than the content area, at 1.5 device pixels per unit: what shows
// at the edges is the part of the picture that lies there.
TEST_F(RenderEconomy, AStretchedPictureCutToTheScreenShowsWhatLiesAtItsEdges) {
  writeBands(dir / "images/wide.png", 600, 400, {kRed, kGreen, kGreen, kBlue});
  eng->setOutputSize(720, 480);
  auto img = eng->addImage(eng->stage(), "images/wide.png", 600, 400);
  img->x = 240;
  img->y = 160;
  // The picture spans content x -60..540: red to 90, blue from 390 (device 135 and 585).
  struct Case {
    int x;
    Uint32 colour;
  } cases[] = {{0, kRed}, {130, kRed}, {140, kGreen}, {580, kGreen}, {590, kBlue}, {719, kBlue}};
  for (const Case& c : cases) EXPECT_EQ(at(c.x, 240), c.colour) << "at x " << c.x;
  EXPECT_EQ(at(360, 0), kGreen);
  EXPECT_EQ(at(360, 479), kGreen);
}

// A picture laid on its side: clockwise its left half goes to the top, the other way to the
// bottom; upside down its left half goes to the right.
TEST_F(RenderEconomy, AQuarterTurnedPictureLiesAsTurned) {
  writeBands(dir / "images/half.png", 40, 20, {kRed, kGreen});
  eng->setOutputSize(960, 640);
  auto img = eng->addImage(eng->stage(), "images/half.png", 40, 20);
  img->x = 240;
  img->y = 160;
  struct Case {
    double rotation;
    int x0, y0, x1, y1;  // two device pixels either side of the centre (480, 320)
    Uint32 first, second;
  } cases[] = {
      {90, 480, 290, 480, 350, kRed, kGreen},
      {-90, 480, 290, 480, 350, kGreen, kRed},
      {180, 450, 320, 510, 320, kGreen, kRed},
      {270, 480, 290, 480, 350, kGreen, kRed},
  };
  for (const Case& c : cases) {
    img->rotation = c.rotation;
    EXPECT_EQ(at(c.x0, c.y0), c.first) << "turned " << c.rotation;
    EXPECT_EQ(at(c.x1, c.y1), c.second) << "turned " << c.rotation;
    EXPECT_EQ(at(480, 270), 0u) << "beyond its turned end, turned " << c.rotation;
  }
}

// An image no frame has drawn for a while is let go; drawn again it is read again and looks
// the same. Small images stay.
TEST_F(RenderEconomy, AnImageUnusedForAWhileIsLetGoAndComesBack) {
  writeBands(dir / "images/big.png", 256, 256, {kRed, kBlue});  // 256 KiB of pixels
  writeBands(dir / "images/small.png", 16, 16, {kGreen});
  auto big = eng->addImage(eng->stage(), "images/big.png", 100, 100);
  big->x = 100;
  big->y = 100;
  auto small = eng->addImage(eng->stage(), "images/small.png", 16, 16);
  small->x = 300;
  small->y = 100;
  EXPECT_EQ(at(80, 100), kRed);
  EXPECT_EQ(eng->textures().heldCount(), 2u);

  big->removeSelf();
  for (int i = 0; i < engine::TextureCache::kIdleFrames + 60; ++i) eng->render();
  EXPECT_EQ(eng->textures().heldCount(), 1u) << "the big one went, the small one stayed";

  auto back = eng->addImage(eng->stage(), "images/big.png", 100, 100);
  back->x = 100;
  back->y = 100;
  EXPECT_EQ(at(80, 100), kRed);
  EXPECT_EQ(at(120, 100), kBlue);
  EXPECT_EQ(eng->textures().heldCount(), 2u);
}

}  // namespace
