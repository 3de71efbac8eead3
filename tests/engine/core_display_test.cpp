/*
 * Checks how display objects are removed and stacked, which frame a sprite shows at a given time,
 * and how a 480x320 content area is fitted into a window. The tree and sprite tests each build
 * their own Engine, and sprite time moves only when advance is called, in milliseconds.
 */
#include <gtest/gtest.h>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/texture_cache.h"
#include "tests/support/contract_death.h"

using engine::Engine;

TEST(DisplayTree, RemovingAGroupKillsItsChildrenAndLaterCallsDoNothing) {
  Engine eng;
  auto g = eng.addGroup(eng.stage());
  auto a = eng.addRect(*g, 0, 0, 1, 1);
  auto b = eng.addRect(*g, 0, 0, 1, 1);
  g->removeSelf();
  EXPECT_FALSE(a->alive());
  EXPECT_FALSE(b->alive());
  EXPECT_EQ(eng.stage().numChildren(), 0u);
  a->removeSelf();
  a->toFront();
  g->insert(eng.addRect(eng.stage(), 0, 0, 1, 1));  // a dead group takes nothing
  EXPECT_EQ(g->numChildren(), 0u);
}

// Nothing and the group itself are faults of the calling code, not a dead object's quiet no-op.
TEST(DisplayTree, AGroupTakingNothingOrItselfBreaksTheContract) {
  Engine eng;
  auto g = eng.addGroup(eng.stage());
  EXPECT_CONTRACT_BROKEN(g->insert(nullptr));
  EXPECT_CONTRACT_BROKEN(g->insert(g));
  EXPECT_CONTRACT_BROKEN(g->insertAt(0, g));
  EXPECT_EQ(g->numChildren(), 0u);
  EXPECT_EQ(eng.stage().numChildren(), 1u);
}

TEST(DisplayTree, StackingOrder) {
  Engine eng;
  auto a = eng.addRect(eng.stage(), 0, 0, 1, 1);
  auto b = eng.addRect(eng.stage(), 0, 0, 1, 1);
  auto c = eng.addRect(eng.stage(), 0, 0, 1, 1);
  // Index 0 is the back. The order goes from a, b, c to c, a, b here, then to c, b, a once a moves
  // to the front.
  c->toBack();
  EXPECT_EQ(eng.stage().childAt(0), c);
  a->toFront();
  EXPECT_EQ(eng.stage().childAt(2), a);
  EXPECT_EQ(eng.stage().childAt(1), b);
}

TEST(Sprite, FramesOfALoopingAndAOneRunSequence) {
  Engine eng;
  auto sheet = std::make_shared<engine::ImageSheet>(engine::ImageSheet{"x.png", 64, 72, 18});
  auto once = eng.addSprite(eng.stage(), sheet, {"explosion", 1, 16, 500, 1});
  auto loop = eng.addSprite(eng.stage(), sheet, {"loop", 1, 3, 150, 0});
  once->play();
  loop->play();
  EXPECT_EQ(once->frame(), 1);
  // 16 frames in 500 ms take 31.25 ms each, so 499 ms is step 15, the last frame, just before the
  // run ends.
  eng.advance(499);
  EXPECT_EQ(once->frame(), 16);
  eng.advance(1000);
  EXPECT_EQ(once->frame(), 16);  // rests on the last shown frame
  EXPECT_EQ(loop->frame(), 3);   // 1499 ms at 50 ms a frame: step 29, third frame of the pass
}

TEST(Letterbox, MappingAndHiResChoice) {
  struct Case {
    int w, h;
    double scale, ox, oy;
    bool hiRes;
  };
  // The scale is the smaller of w / 480 and h / 320, and the offsets halve what is left over:
  // 1280x640 gives 2, and (1280 - 960) / 2 = 160. The last two cases sit either side of the hi-res
  // switch, at scales 1.8 and about 1.798.
  const Case cases[] = {{480, 320, 1, 0, 0, false},   {960, 640, 2, 0, 0, true},
                        {1280, 640, 2, 160, 0, true}, {800, 600, 800.0 / 480, 0, 33.333, false},
                        {864, 576, 1.8, 0, 0, true},  {863, 576, 863.0 / 480, 0, 0.333, false}};
  for (const auto& c : cases) {
    auto lb = engine::Letterbox::fit(c.w, c.h, 480, 320);
    EXPECT_NEAR(lb.scale, c.scale, 1e-9) << c.w << "x" << c.h;
    // Looser than the scale check because the table rounds its offsets to three decimals.
    EXPECT_NEAR(lb.offsetX, c.ox, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(lb.offsetY, c.oy, 1e-3) << c.w << "x" << c.h;
    EXPECT_EQ(lb.useHiRes(), c.hiRes) << c.w << "x" << c.h;
    // The content's centre is mapped to the window by hand and must come back: at 1280x640 it is
    // (640, 320).
    engine::Vec2 centre = lb.toContent(lb.offsetX + 240 * lb.scale, lb.offsetY + 160 * lb.scale);
    EXPECT_NEAR(centre.x, 240, 1e-9);
    EXPECT_NEAR(centre.y, 160, 1e-9);
  }
  EXPECT_EQ(engine::TextureCache::hiResName("images/ship.png"), "images/ship@2x.png");
}
