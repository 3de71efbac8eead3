// The software renderer's shortcuts draw the same picture as the long way round: a stretched
// picture cut to the screen, a quarter turn from a copy turned once, an image let go while
// unused and read again, scaled sprites blended by our own blitter.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// When another screen comes up, the large images its first frame does not draw go with that
// frame; what it draws stays, and so do small images.
TEST_F(RenderEconomy, AtAScreenChangeTheLastScreensLargeImagesGoWithTheNewOnesFirstFrame) {
  writeBands(dir / "images/old.png", 256, 256, {kRed});
  writeBands(dir / "images/shared.png", 256, 256, {kGreen});
  writeBands(dir / "images/small.png", 16, 16, {kBlue});
  auto old = eng->addImage(eng->stage(), "images/old.png", 50, 50);
  auto shared = eng->addImage(eng->stage(), "images/shared.png", 50, 50);
  auto small = eng->addImage(eng->stage(), "images/small.png", 16, 16);
  eng->render();
  EXPECT_EQ(eng->textures().heldCount(), 3u);

  old->removeSelf();
  small->removeSelf();
  eng->textures().screenChanged();
  eng->render();
  EXPECT_EQ(eng->textures().heldCount(), 2u) << "the old screen's large image went at once";
  for (int i = 0; i < 3; ++i) eng->render();
  EXPECT_EQ(eng->textures().heldCount(), 2u) << "what the new screen draws stays";
}

// A picture whose every pixel differs: colour from its place, alpha climbing along each row
// from fully clear to fully solid, so every kind of pixel a sprite has is among them.
void writeRamp(const fs::path& path, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Uint32 a = x == 0 ? 0 : x == w - 1 ? 255 : static_cast<Uint32>(x * 255 / (w - 1));
      Uint32 r = static_cast<Uint32>(40 + 7 * x) & 255, g = static_cast<Uint32>(200 - 5 * y) & 255;
      Uint32 b = static_cast<Uint32>(x * y) & 255;
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = a << 24 | r << 16 | g << 8 | b;
    }
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}

// The window's own set-up (its pixel layout, nearest sampling): sprites and images scaled onto
// the output, translucent, tinted, added, cut by the screen's edge and over a backdrop, come out
// pixel for pixel as SDL's software renderer draws them from the same textures.
TEST(ScaledSprites, OurBlitterDrawsWhatSdlDraws) {
  test_support::TempFolder folder{"quarrox_scaled_sprites"};
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "images");
  writeRamp(dir / "images/ramp.png", 40, 24);
  writeBands(dir / "images/back.png", 48, 32, {kRed, kGreen, kBlue, 0x808080});
  engine::EngineOptions o = test_support::contentOptions(dir.string());
  o.surfaceFormat = SDL_PIXELFORMAT_XRGB8888;
  engine::Engine eng(o);
  eng.textures().setSmoothScaling(false);
  const int outW = 720, outH = 480;  // 1.5 device pixels per unit
  eng.setOutputSize(outW, outH);

  struct Draw {
    const char* file;
    double x, y, w, h;  // centre and size in content units
    double alpha;
    engine::Color tint;
    engine::BlendMode blend;
    int frame;  // 0: the whole picture; else a 20 x 12 frame of it
  };
  const engine::Color white{255, 255, 255, 255};
  const std::vector<Draw> draws = {
      {"images/back.png", 240, 160, 480, 320, 1, white, engine::BlendMode::Normal, 0},
      {"images/ramp.png", 100, 100, 40, 24, 1, white, engine::BlendMode::Normal, 0},
      {"images/ramp.png", 200, 100, 60, 30, 0.6, white, engine::BlendMode::Normal, 0},
      {"images/ramp.png", 300, 100, 40, 24, 1, {200, 100, 50, 255}, engine::BlendMode::Normal, 0},
      {"images/ramp.png", 400, 100, 40, 24, 0.8, white, engine::BlendMode::Add, 0},
      {"images/ramp.png", 6, 4, 40, 24, 1, white, engine::BlendMode::Normal, 0},
      {"images/ramp.png", 470, 316, 44, 26, 1, white, engine::BlendMode::Normal, 0},
      {"images/ramp.png", 100, 250, 20, 12, 1, white, engine::BlendMode::Normal, 4},
      {"images/ramp.png", 200, 250, 20, 12, 0.5, white, engine::BlendMode::Normal, 2},
  };
  auto sheet =
      std::make_shared<engine::ImageSheet>(engine::ImageSheet{"images/ramp.png", 20, 12, 4});
  for (const Draw& d : draws) {
    std::shared_ptr<engine::DisplayObject> obj;
    if (d.frame) {
      auto sprite = eng.addSprite(eng.stage(), sheet,
                                  engine::SpriteSequence{"still", d.frame, 1, 1000, 0, "forward"});
      obj = sprite;
    } else {
      obj = eng.addImage(eng.stage(), d.file, d.w, d.h);
    }
    obj->x = d.x;
    obj->y = d.y;
    obj->alpha = d.alpha;
    obj->tint = d.tint;
    obj->blendMode = d.blend;
  }
  fs::path shot = dir / "shot.png";
  ASSERT_TRUE(eng.saveScreenshot(shot.string()));

  // The same draws, in plain SDL calls on a surface of the window's layout, with a margin all
  // round, so SDL cuts none of them (it cuts through a picture of its own, blended otherwise).
  const int m = 64;
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, outW + 2 * m, outH + 2 * m, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  ASSERT_NE(r, nullptr);
  auto texture = [&](const char* file) {
    SDL_Surface* img = IMG_Load((dir / file).string().c_str());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, argb);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(img);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
  };
  SDL_Texture* back = texture("images/back.png");
  SDL_Texture* ramp = texture("images/ramp.png");
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (const Draw& d : draws) {
    SDL_Texture* t = std::string(d.file) == "images/back.png" ? back : ramp;
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(d.alpha * 255));
    SDL_SetTextureColorMod(t, d.tint.r, d.tint.g, d.tint.b);
    SDL_SetTextureBlendMode(
        t, d.blend == engine::BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_Rect src{((d.frame - 1) % 2) * 20, ((d.frame - 1) / 2) * 12, 20, 12};
    SDL_FRect dst{static_cast<float>(m + (d.x - d.w / 2) * 1.5),
                  static_cast<float>(m + (d.y - d.h / 2) * 1.5), static_cast<float>(d.w * 1.5),
                  static_cast<float>(d.h * 1.5)};
    SDL_RenderCopyF(r, t, d.frame ? &src : nullptr, &dst);
  }
  SDL_RenderFlush(r);

  SDL_Surface* loaded = IMG_Load(shot.string().c_str());
  SDL_Surface* ours = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_EQ(ours->w, outW);
  int differing = 0;
  std::string first;
  for (int y = 0; y < outH; ++y)
    for (int x = 0; x < outW; ++x) {
      Uint32 a = static_cast<Uint32*>(ours->pixels)[y * (ours->pitch / 4) + x] & 0xFFFFFF;
      Uint32 b = static_cast<Uint32*>(out->pixels)[(y + m) * (out->pitch / 4) + x + m] & 0xFFFFFF;
      if (a != b && differing++ == 0)
        first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a) +
                " against " + std::to_string(b);
    }
  EXPECT_EQ(differing, 0) << "first " << first;
  SDL_FreeSurface(ours);
  SDL_DestroyTexture(back);
  SDL_DestroyTexture(ramp);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
}

}  // namespace
