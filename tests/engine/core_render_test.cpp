#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "support/temp_folder.h"
#include "tests/support/engine_options.h"

namespace fs = std::filesystem;

namespace {
Uint32 pixelAt(SDL_Surface* s, int x, int y) {
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  Uint32 p = static_cast<Uint32*>(c->pixels)[y * (c->pitch / 4) + x];
  SDL_FreeSurface(c);
  return p & 0xFFFFFF;
}

void writeSolidPng(const fs::path& path, int w, int h, Uint32 rgb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFF000000 | rgb);
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}
}  // namespace

TEST(HeadlessRender, ScreenshotHoldsTheSceneAtItsPixels) {
  test_support::TempFolder folder("quarrox_render_test");
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "images");
  writeSolidPng(dir / "images/box.png", 20, 20, 0xFF0000);
  writeSolidPng(dir / "images/box@2x.png", 40, 40, 0x00FF00);

  engine::Engine eng(test_support::contentOptions(dir.string()));
  auto rect = eng.addRect(eng.stage(), 100, 100, 40, 20);
  rect->fillColor = {0, 0, 255, 255};
  auto natural = eng.addNaturalImage(eng.stage(), "images/box.png", 300, 100);
  EXPECT_EQ(natural->width(), 20);
  auto placed = eng.addImage(eng.stage(), "images/box.png", 20, 20);
  placed->x = 300;
  placed->y = 200;

  fs::path shot = dir / "shot.png";
  ASSERT_TRUE(eng.saveScreenshot(shot.string()));
  SDL_Surface* s = IMG_Load(shot.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 480);
  EXPECT_EQ(pixelAt(s, 100, 100), 0x0000FFu);
  EXPECT_EQ(pixelAt(s, 119, 109), 0x0000FFu);
  EXPECT_EQ(pixelAt(s, 122, 100), 0x000000u);
  EXPECT_EQ(pixelAt(s, 300, 100), 0xFF0000u);
  EXPECT_EQ(pixelAt(s, 300, 200), 0xFF0000u);  // 1 device pixel per unit: the plain file
  SDL_FreeSurface(s);

  // Two device pixels per unit: the placed image switches to its "@2x" file, the
  // natural-size one does not.
  eng.setOutputSize(960, 640);
  ASSERT_TRUE(eng.saveScreenshot(shot.string()));
  s = IMG_Load(shot.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 960);
  EXPECT_EQ(pixelAt(s, 600, 400), 0x00FF00u);
  EXPECT_EQ(pixelAt(s, 600, 200), 0xFF0000u);
  SDL_FreeSurface(s);
}
