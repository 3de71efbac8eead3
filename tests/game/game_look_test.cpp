// The faces behind the game's font names, as drawn.
#include "game/game_look.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "support/temp_folder.h"

namespace {

bool lit(SDL_Surface* s, int x, int y) {
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  Uint32 p = static_cast<Uint32*>(c->pixels)[y * (c->pitch / 4) + x];
  SDL_FreeSurface(c);
  return (p & 0xFF) > 128;  // the blue of white text on the black stage
}

// The score labels, the countdown and "PLEASE WAIT !" share the "space age" face, whose zero is
// plain: a score of 0 must not read as a slashed "no" sign. A big "0" is drawn and its middle
// must be empty, with its ring to the left of it.
TEST(GameLook, TheSpaceAgeFaceHasAPlainZero) {
  test_support::TempFolder folder("quarrox_look_test");
  ASSERT_TRUE(folder.made());
  engine::Engine eng(game::withGameLook({.headless = true, .assetsDir = QUARROX_TEST_ASSETS}));
  auto zero = eng.addText(eng.stage(), "0", 240, 160, "space age", 160);
  zero->setFillColor({255, 255, 255, 255});
  std::string shot = folder.file("zero.png");
  ASSERT_TRUE(eng.saveScreenshot(shot));
  SDL_Surface* s = IMG_Load(shot.c_str());
  ASSERT_NE(s, nullptr);
  int ring = 0;
  for (int x = 150; x < 240; ++x) ring += lit(s, x, 160);
  EXPECT_GT(ring, 0) << "no zero drawn";
  for (int dx = -4; dx <= 4; dx += 2)
    for (int dy = -8; dy <= 8; dy += 4)
      EXPECT_FALSE(lit(s, 240 + dx, 160 + dy)) << "ink inside the zero at " << dx << "," << dy;
  SDL_FreeSurface(s);
}

}  // namespace
