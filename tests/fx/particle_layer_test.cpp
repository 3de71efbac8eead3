/*
 * Puts hand-made particles into a ParticleLayer and judges the result by the pixels of a saved
 * screenshot. The fixture writes its own texture into a temporary folder, starts an engine on that
 * folder and reads each frame back as plain colour values. No emitter runs, so particles stay as
 * the test set them and two frames differ only by what the test changed in between. On that rest
 * the checks of where a streak stands, how streaks add up, and how reduced drawing compares with
 * full.
 */
#include "fx/particle_layer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "support/temp_folder.h"
#include "tests/support/engine_options.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

// An assets folder of the test's own with a plain white streak texture.
class ParticleLayerTest : public ::testing::Test {
 protected:
  // The texture is on disk before the engine is given the folder. It is opaque white, so the
  // colour drawn comes from a particle's tint and alpha alone.
  ParticleLayerTest() {
    fs::create_directories(dir / "fx/textures");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    IMG_SavePNG(s, (dir / "fx/textures/texture-5.png").c_str());
    SDL_FreeSurface(s);
    eng = std::make_unique<engine::Engine>(test_support::contentOptions(dir.string()));
  }
  // Ends the engine while its folder still stands.
  ~ParticleLayerTest() override { eng.reset(); }
  // A fresh frame as 0xRRGGBB values, row by row.
  std::vector<Uint32> frame() {
    std::string png = (dir / "frame.png").string();
    EXPECT_TRUE(eng->saveScreenshot(png));
    SDL_Surface* img = IMG_Load(png.c_str());
    SDL_Surface* s = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(img);
    std::vector<Uint32> px(static_cast<size_t>(s->w) * s->h);
    // Rows of a surface may be padded, so each one is found by its pitch in bytes and packed
    // without gaps. The mask drops the alpha byte.
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        px[static_cast<size_t>(y) * s->w + x] =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] & 0xFFFFFF;
    width = s->w;
    SDL_FreeSurface(s);
    return px;
  }
  // Blue channel of a pixel of a fresh frame.
  int blueAt(int x, int y) { return static_cast<int>(frame()[y * width + x] & 255); }
  // Set by frame(). blueAt can use it in the index of the very frame it asks for, because since
  // C++17 the call to frame() is finished before the index is worked out.
  int width = 0;

  test_support::TempFolder folder{"quarrox_fx"};
  // Refers into folder, which must therefore be declared before it.
  const fs::path& dir = folder.path();
  std::unique_ptr<engine::Engine> eng;
};

TEST_F(ParticleLayerTest, StreaksStandOnTheirBaseAndAddUp) {
  auto back = eng->addRect(eng->stage(), 240, 160, 480, 320);
  // A blue of 100 leaves room for two streaks to add to it without reaching 255, where a sum would
  // be cut off.
  back->fillColor = {0, 0, 100, 255};
  auto layer = eng->create<ParticleLayer>(eng->stage(), "fx/textures/texture-5.png");
  Particle p;
  p.x = 240;
  p.y = 200;
  p.width = 40;
  p.height = 100;
  p.yScale = 0.5;  // 50 tall: from y 150 up to the base at 200
  p.alpha = 0.2;
  p.tint = {0, 0, 255, 255};
  layer->particles().push_back(p);
  EXPECT_EQ(layer->count(), 1u);

  // The streak spans x 220 to 260 and y 150 to 200, so this point is well inside. Its blue adds
  // 0.2 * 255 = 51, and the tolerance allows for rounding. The points after it lie 5 units outside
  // the top, the base and the left side.
  int one = blueAt(240, 175);
  EXPECT_NEAR(one, 100 + 51, 3) << "added to what lies under it";
  EXPECT_EQ(blueAt(240, 145), 100) << "above its shrunk top";
  EXPECT_EQ(blueAt(240, 205), 100) << "nothing below the base";
  EXPECT_EQ(blueAt(215, 175), 100) << "beside it";

  layer->particles().push_back(p);
  EXPECT_NEAR(blueAt(240, 175), 100 + 2 * 51, 4) << "and to each other";
}

// The layer draws at a quarter of a pixel per content unit and stretches that back; on soft
// streaks that gives the picture of drawing each one at full resolution, at any output size.
TEST_F(ParticleLayerTest, ReducedDrawingLooksLikeFullResolution) {
  // A soft streak like the game's: brightest in the middle, fading to the edges.
  SDL_Surface* tex = SDL_CreateRGBSurfaceWithFormat(0, 64, 256, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 64; ++x) {
      // Across, the value is near 1 in the middle and near 0 at both sides, then squared. Along,
      // half a sine wave brings both ends to 0.
      double across = 1 - std::fabs(x - 31.5) / 32, along = std::sin(3.14159 * y / 255);
      auto a = static_cast<Uint8>(255 * across * across * along);
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(tex->pixels) + y * tex->pitch)[x] =
          SDL_MapRGBA(tex->format, 255, 255, 255, a);
    }
  IMG_SavePNG(tex, (dir / "fx/textures/soft.png").c_str());
  SDL_FreeSurface(tex);
  auto layer = eng->create<ParticleLayer>(eng->stage(), "fx/textures/soft.png");
  // The multipliers scatter the values without a random source, so the picture is the same each
  // time. For i = 10: x = 80 + 370 % 320 = 130, width 80 + 130 % 70 = 140, height 160 + 710 % 390
  // = 480, alpha 0.01.
  for (int i = 0; i < 60; ++i) {
    Particle p;
    p.x = 80 + (i * 37) % 320;
    p.y = 213;
    p.width = 80 + (i * 13) % 70;
    p.height = 160 + (i * 71) % 390;
    p.yScale = 1 - 0.002 * (i % 50);
    p.alpha = 0.1 * ((i % 10) + 1) / 10;
    p.tint = i % 2 ? engine::Color{149, 238, 233, 255} : engine::Color{0, 6, 255, 255};
    layer->particles().push_back(p);
  }
  for (auto [w, h] : {std::pair{480, 320}, std::pair{960, 640}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    eng->setOutputSize(w, h);
    // The same layer and particles are drawn twice, and only this setting changes between the two
    // frames. Zero gives the full picture to compare with.
    layer->pixelsPerUnit = 0;
    auto full = frame();
    layer->pixelsPerUnit = 0.25;
    auto reduced = frame();
    double sum = 0;
    int worst = 0;
    for (size_t i = 0; i < full.size(); ++i)
      for (int shift : {0, 8, 16}) {
        // The shifts pick out blue, green and red in turn, which is why the mean below divides by
        // three times the pixel count.
        int d = std::abs(static_cast<int>((full[i] >> shift) & 255) -
                         static_cast<int>((reduced[i] >> shift) & 255));
        sum += d;
        worst = std::max(worst, d);
      }
    EXPECT_LT(sum / (3.0 * full.size()), 1.0) << "mean difference per channel";
    EXPECT_LT(worst, 24) << "largest difference of a channel";
    // Two black pictures would also agree, so at least a third of the pixels must be lit for the
    // comparison to count.
    EXPECT_GT(std::count_if(full.begin(), full.end(), [](Uint32 v) { return v != 0; }),
              static_cast<long>(full.size() / 3))
        << "the streaks cover the picture";
  }
}

TEST_F(ParticleLayerTest, MissingTextureDrawsNothing) {
  auto layer = eng->create<ParticleLayer>(eng->stage(), "fx/textures/none.png");
  Particle p;
  p.x = 240;
  p.y = 200;
  p.width = 40;
  p.height = 100;
  p.alpha = 1;
  layer->particles().push_back(p);
  // The point lies inside where the streak would stand, at full alpha and with no backdrop, so
  // anything drawn in its place, such as a plain white box, would show.
  EXPECT_EQ(blueAt(240, 175), 0);
}

}  // namespace
}  // namespace fx
