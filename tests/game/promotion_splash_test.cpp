// The full-edition promotion after a lost game.
#include "engine/call_log.h"
#include "game/promotion.h"
#include "hazards_fixture.h"

namespace hazards_test {
namespace {

// Each test begins just after a game has been torn down: SetUp goes from the menu into play and
// ends the scene, which puts the promotion up. start_ is the engine time at that moment, so tests
// give runTo times counted from the promotion's start.
class PromotionTest : public HazardsTest {
 protected:
  void SetUp() override {
    HazardsTest::SetUp();
    startAtMenuWithStores();
    enterGame();
    game::destroyScene(g());  // its last step is loadAd
    start_ = eng().now();
  }
  std::vector<engine::PlatformCall> storePages() { return eng().calls().named("storePage"); }
  double start_ = 0;
};

TEST_F(PromotionTest, SplashCoversTheScreenWithTheEffectAboveIt) {
  auto splash = g().flow.shown<game::PromotionScreen>()->promoSplash.ptr();
  ASSERT_TRUE(splash && splash->alive());
  EXPECT_EQ(splash->file(), "images/buy-splash.png");
  EXPECT_DOUBLE_EQ(splash->width(), 570);
  EXPECT_DOUBLE_EQ(splash->height(), 380);
  // 570 by 380 centred on (240, 160) reaches from -45 to 525 across and from -30 to 350 down, so a
  // tap at (470, 20) still lands on it.
  EXPECT_DOUBLE_EQ(splash->x, 240);
  EXPECT_DOUBLE_EQ(splash->y, 160);
  EXPECT_TRUE(g().flow.shown<game::PromotionScreen>()->promoEffect.exists());
  ASSERT_FALSE(eng().stage().children().empty());
  EXPECT_EQ(eng().stage().children().front(), splash) << "nothing of the game is left below it";
  EXPECT_TRUE(soundCalls(callMark()).empty());
  eng().advance(2500);
  EXPECT_TRUE(eng().saveScreenshot("/tmp/quarrox-promotion.png"));
}

TEST_F(PromotionTest, EachTouchDownOpensTheFullEditionsStorePageAndTheEndStaysAt10s) {
  // One finger goes down, drags and lifts, yet a single store page is expected: the page belongs
  // to the touch down, and the later phases must add none.
  eng().touch(engine::TouchPhase::Began, 1, 100, 100);
  eng().advance(50);
  eng().touch(engine::TouchPhase::Moved, 1, 120, 110);
  eng().touch(engine::TouchPhase::Ended, 1, 120, 110);
  ASSERT_EQ(storePages().size(), 1u);
  EXPECT_EQ(storePages()[0].args["id"], "com.example.quarroxfull");
  EXPECT_EQ(storePages()[0].args["stores"], nlohmann::json::array({"google"}));
  runTo(start_ + 9000);
  tap(470, 20);  // near a corner: still the splash
  EXPECT_EQ(storePages().size(), 2u);
  EXPECT_EQ(storePages()[1].args["id"], "com.example.quarroxfull");

  // Checked 1 ms before the end and again at the end, so neither of the two touches may have
  // shortened or prolonged the 10 seconds.
  runTo(start_ + 9999);
  EXPECT_TRUE(g().flow.shown<game::PromotionScreen>()->promoSplash &&
              g().flow.shown<game::PromotionScreen>()->promoSplash->alive());
  EXPECT_FALSE(gameOverUp());
  // Taken while the screen is still shown: after the end shown() gives null, and the splash could
  // no longer be reached to check that it is dead and without listeners.
  auto splash = g().flow.shown<game::PromotionScreen>()->promoSplash.ptr();
  runTo(start_ + 10000);
  EXPECT_FALSE(splash->alive());
  EXPECT_FALSE(splash->hasTouchListeners());
  EXPECT_FALSE(g().flow.shown<game::PromotionScreen>()) << "the promotion and its effect are gone";
  EXPECT_TRUE(gameOverUp());
  EXPECT_EQ(stageTop().front(), "image:images/gameoverback.png");
}

}  // namespace
}  // namespace hazards_test
