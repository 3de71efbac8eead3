// The advert break between the game-over screen and the next game or the menu, with no advert
// server (the build's default): its timing, its blink and where it leads.
#include <cmath>

#include "ads/advert_view.h"
#include "engine/call_log.h"
#include "engine/image_button.h"
#include "game/advert_break.h"
#include "hazards_fixture.h"

namespace hazards_test {
namespace {

constexpr const char* kAdvertId = "5a0b3c4d5e6f708192a3b4c5";

class AdvertBreakTest : public HazardsTest {
 protected:
  void SetUp() override {
    HazardsTest::SetUp();
    startAtMenu([](game::GameSettings& s) {
      s.showSplash = false;
      s.adIds["Android"] = kAdvertId;
    });
  }
  // A game lost and its promotion over: the game-over screen is up.
  void toGameOver() {
    enterGame();
    game::destroyScene(g());
    eng().advance(10000);
    ASSERT_TRUE(gameOverUp());
  }
  // Leaves the game-over screen by play again (button_5) or home (button_6); returns the
  // moment the break started.
  double leaveBy(const std::shared_ptr<engine::ImageButton>& button) {
    tap(button);
    return eng().now();
  }
  std::vector<double> callTimes(const std::string& name) {
    std::vector<double> out;
    for (auto& c : eng().calls().named(name)) out.push_back(c.t);
    return out;
  }
};

TEST_F(AdvertBreakTest, PleaseWaitFadesInOver2sThenPulsesEvery300msUntil10s) {
  toGameOver();
  const double tb = leaveBy(g().flow.shown<game::GameOverScreen>()->myButton5);
  const size_t mark = callMark();
  auto backdrop = g().flow.shown<game::AdBreakScreen>()->breakBackdrop.ptr();
  auto text = g().flow.shown<game::AdBreakScreen>()->pleaseWait.ptr();
  ASSERT_TRUE(backdrop && text);
  EXPECT_EQ(backdrop->file(), "images/background1.png");
  EXPECT_DOUBLE_EQ(backdrop->width(), 380);
  EXPECT_DOUBLE_EQ(backdrop->height(), 570);
  EXPECT_DOUBLE_EQ(backdrop->rotation, -90);
  EXPECT_DOUBLE_EQ(backdrop->x, 240);
  EXPECT_DOUBLE_EQ(backdrop->y, 160);
  EXPECT_EQ(text->text(), "PLEASE WAIT !");
  EXPECT_EQ(text->font(), "space age");
  EXPECT_DOUBLE_EQ(text->fontSize(), 36);
  EXPECT_DOUBLE_EQ(text->x, 240);
  EXPECT_DOUBLE_EQ(text->y, 160);
  EXPECT_DOUBLE_EQ(text->alpha, 0);

  // Alpha follows the last frame; 0.07 covers one frame of a 300 ms fade.
  runTo(tb + 1000);
  EXPECT_NEAR(text->alpha, 0.5, 0.07);
  runTo(tb + 1995);
  EXPECT_NEAR(text->alpha, 1, 0.07);
  for (double cycle = tb + 2000; cycle + 300 <= tb + 10000; cycle += 300) {
    runTo(cycle + 150);
    EXPECT_NEAR(text->alpha, 0.5, 0.07) << "mid-pulse at " << cycle + 150 - tb;
    runTo(cycle + 285);
    EXPECT_NEAR(text->alpha, 0.95, 0.07) << "pulse end at " << cycle + 285 - tb;
  }
  runTo(tb + 3150);
  EXPECT_TRUE(eng().saveScreenshot("/tmp/quarrox-please-wait.png"));

  runTo(tb + 9999);
  EXPECT_TRUE(text->alive());
  EXPECT_FALSE(countdownUp());
  EXPECT_TRUE(soundCalls(mark).empty()) << "the break plays and changes no sound";
  runTo(tb + 10000);
  EXPECT_FALSE(text->alive());
  EXPECT_FALSE(backdrop->alive());
  EXPECT_TRUE(countdownUp());

  // The advertising client: started, asked for an advert and to show it at the start, and
  // to hide it at the end. Without a server its house advert is up at once.
  auto starts = eng().calls().named("adsStart");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].args["id"], kAdvertId);
  EXPECT_EQ(callTimes("adsCreate"), std::vector<double>{tb});
  EXPECT_EQ(callTimes("adsShow"), std::vector<double>{tb});
  EXPECT_EQ(callTimes("adsHide"), std::vector<double>{tb + 10000});
  EXPECT_EQ(callTimes("adsShown"), std::vector<double>{tb});
  EXPECT_FALSE(g().flow.shown<game::AdBreakScreen>()) << "the break, and its advert, are gone";
  EXPECT_EQ(g().adsClient->viewOnScreen(), nullptr);
}

struct Leave {
  const char* name;
  bool home;
};
class AdvertBreakLeadsOnTest : public AdvertBreakTest,
                               public ::testing::WithParamInterface<Leave> {};

TEST_P(AdvertBreakLeadsOnTest, ReturnToMenuDecidesBetweenTheMenuAndTheCountdown) {
  toGameOver();
  auto& s = *g().flow.shown<game::GameOverScreen>();
  const double tb = leaveBy(GetParam().home ? s.myButton6 : s.myButton5);
  EXPECT_EQ(g().flow.returnToMenu, GetParam().home);
  EXPECT_FALSE(menuUp());
  EXPECT_FALSE(countdownUp());
  runTo(tb + 10000);
  EXPECT_EQ(menuUp(), GetParam().home);
  EXPECT_EQ(countdownUp(), !GetParam().home);
  for (const auto& what : stageAll()) EXPECT_NE(what, "text:PLEASE WAIT !");
}

INSTANTIATE_TEST_SUITE_P(Buttons, AdvertBreakLeadsOnTest,
                         ::testing::Values(Leave{"PlayAgain", false}, Leave{"Home", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertBreakTest, EveryBreakStartsTheClientAgainHarmlesslyAndMakesANewAdvert) {
  toGameOver();
  leaveBy(g().flow.shown<game::GameOverScreen>()->myButton6);
  ads::AdsClient* client = g().adsClient.get();
  std::weak_ptr<ads::Advert> first = g().flow.shown<game::AdBreakScreen>()->advert;
  ASSERT_TRUE(client && client->started());
  eng().advance(10000);
  ASSERT_TRUE(menuUp());
  EXPECT_TRUE(first.expired()) << "the break keeps its advert only until its end";

  toGameOver();
  leaveBy(g().flow.shown<game::GameOverScreen>()->myButton5);
  EXPECT_EQ(g().adsClient.get(), client);
  EXPECT_TRUE(client->started());
  ASSERT_TRUE(g().flow.shown<game::AdBreakScreen>()->advert);
  EXPECT_EQ(eng().calls().named("adsStart").size(), 2u);
  EXPECT_EQ(eng().calls().named("adsCreate").size(), 2u);
  eng().advance(10000);
  EXPECT_TRUE(countdownUp());
}

// No break is empty without an advert server: each shows the next of the game's own adverts,
// over the please-wait screen; the full edition's leads to its store page.
TEST_F(AdvertBreakTest, WithoutAServerEachBreakShowsTheNextHouseAdvert) {
  std::vector<std::string> clicks;
  for (int i = 0; i < 4; ++i) {
    toGameOver();
    leaveBy(g().flow.shown<game::GameOverScreen>()->myButton6);
    ads::AdvertView* view = g().adsClient->viewOnScreen();
    ASSERT_NE(view, nullptr) << i;
    clicks.push_back(view->clickUrl());
    eng().advance(10000);
    EXPECT_EQ(g().adsClient->viewOnScreen(), nullptr);
    ASSERT_TRUE(menuUp());
  }
  const std::string store =
      "https://play.google.com/store/apps/details?id=" + g().settings.fullStoreId;
  EXPECT_EQ(clicks, (std::vector<std::string>{store, "", "", store}));
}

TEST_F(AdvertBreakTest, AWrongAdvertIdentifierStillRunsTheWholeBreak) {
  startAtMenu([](game::GameSettings& s) {
    s.showSplash = false;
    s.adIds["Android"] = "5a0b3c4d5e6f7081";  // 16 characters
  });
  toGameOver();
  const double tb = leaveBy(g().flow.shown<game::GameOverScreen>()->myButton5);
  EXPECT_FALSE(g().adsClient->started());
  runTo(tb + 10000);
  EXPECT_TRUE(countdownUp());
}

}  // namespace
}  // namespace hazards_test
