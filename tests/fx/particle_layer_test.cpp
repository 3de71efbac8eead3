#include "fx/particle_layer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
  ParticleLayerTest() {
    fs::create_directories(dir / "fx/textures");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    IMG_SavePNG(s, (dir / "fx/textures/texture-5.png").c_str());
    SDL_FreeSurface(s);
    eng = std::make_unique<engine::Engine>(test_support::contentOptions(dir.string()));
  }
  ~ParticleLayerTest() override { eng.reset(); }
  // Blue channel of a pixel of a fresh frame.
  int blueAt(int x, int y) {
    std::string png = (dir / "frame.png").string();
    EXPECT_TRUE(eng->saveScreenshot(png));
    SDL_Surface* img = IMG_Load(png.c_str());
    SDL_Surface* s = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(img);
    Uint32 v = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    SDL_FreeSurface(s);
    return static_cast<int>(v & 255);
  }

  test_support::TempFolder folder{"quarrox_fx"};
  const fs::path& dir = folder.path();
  std::unique_ptr<engine::Engine> eng;
};

TEST_F(ParticleLayerTest, StreaksStandOnTheirBaseAndAddUp) {
  auto back = eng->addRect(eng->stage(), 240, 160, 480, 320);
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

  int one = blueAt(240, 175);
  EXPECT_NEAR(one, 100 + 51, 3) << "added to what lies under it";
  EXPECT_EQ(blueAt(240, 145), 100) << "above its shrunk top";
  EXPECT_EQ(blueAt(240, 205), 100) << "nothing below the base";
  EXPECT_EQ(blueAt(215, 175), 100) << "beside it";

  layer->particles().push_back(p);
  EXPECT_NEAR(blueAt(240, 175), 100 + 2 * 51, 4) << "and to each other";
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
  EXPECT_EQ(blueAt(240, 175), 0);
}

}  // namespace
}  // namespace fx
