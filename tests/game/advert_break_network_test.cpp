// The advert break against a real house-advert server on 127.0.0.1: an advert that arrives in
// time comes up over the please-wait screen; one that arrives after the break never does.
#include <atomic>
#include <chrono>
#include <thread>

#include "../ads/ad_test_support.h"
#include "ads/advert_view.h"
#include "engine/call_log.h"
#include "game/advert_break.h"
#include "hazards_fixture.h"

namespace hazards_test {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr const char* kClick = "https://example.com/quarrox-full";

class AdvertBreakNetworkTest : public HazardsTest {
 protected:
  void SetUp() override {
    HazardsTest::SetUp();
    png_ = adtest::makePng(96, 64);
    server_.http().Get("/v1/fullscreen", [this](const httplib::Request&, httplib::Response& res) {
      // Held back until the test lets it go (or a second passes).
      auto until = Clock::now() + milliseconds(3000);
      while (holdOffer_ && !release_ && Clock::now() < until)
        std::this_thread::sleep_for(milliseconds(2));
      res.set_content(nlohmann::json{{"image", "/v1/img/a.png"}, {"click", kClick}}.dump(),
                      "application/json");
    });
    server_.http().Get("/v1/img/a.png", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(png_, "image/png");
      ++imagesServed_;
    });
    ASSERT_TRUE(server_.start());
    startAtMenu([this](game::GameSettings& s) {
      s.showSplash = false;
      s.adIds["Android"] = "5a0b3c4d5e6f708192a3b4c5";
      s.adServer = server_.address();
    });
    enterGame();
    game::destroyScene(g());
    eng().advance(10000);
    ASSERT_TRUE(gameOverUp());
  }
  void TearDown() override {
    release_ = true;
    HazardsTest::TearDown();
  }

  // Advances the simulated clock frame by frame while the real network works, until `done`,
  // the simulated time `simLimit` or two real seconds.
  template <class Pred>
  bool runWhileWaiting(Pred done, double simLimit) {
    auto until = Clock::now() + milliseconds(2000);
    while (!done()) {
      if (eng().now() >= simLimit || Clock::now() > until) return false;
      eng().advance(1000.0 / 60);
      std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
  }
  // Keeps the frames (and so the client's polling) going for a while of real time.
  void keepPolling(milliseconds real) {
    auto until = Clock::now() + real;
    while (Clock::now() < until) {
      eng().advance(1000.0 / 60);
      std::this_thread::sleep_for(milliseconds(1));
    }
  }
  ads::AdvertView* shownView() { return g().adsClient ? g().adsClient->viewOnScreen() : nullptr; }

  adtest::TestServer server_;
  std::string png_;
  std::atomic<bool> holdOffer_{false}, release_{false};
  std::atomic<int> imagesServed_{0};
};

TEST_F(AdvertBreakNetworkTest, AdvertThatArrivesInTimeComesUpOverThePleaseWaitScreen) {
  tap(g().flow.shown<game::GameOverScreen>()->myButton5);
  const double tb = eng().now();
  ASSERT_TRUE(runWhileWaiting([&] { return shownView() != nullptr; }, tb + 9000));
  auto* view = shownView();
  EXPECT_EQ(view->clickUrl(), kClick);
  EXPECT_TRUE(g().flow.shown<game::AdBreakScreen>()->pleaseWait &&
              g().flow.shown<game::AdBreakScreen>()->pleaseWait->alive());
  EXPECT_EQ(eng().calls().named("adsShown").size(), 1u);
  runTo(tb + 3000);
  EXPECT_TRUE(eng().saveScreenshot("/tmp/quarrox-advert-over-please-wait.png"));

  // A tap on the advert opens its address; the screen below sees nothing of it.
  const auto box = view->imageBox();
  tap(box.left + box.width / 2, box.top + box.height / 2);
  auto opened = eng().calls().named("openUrl");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].args["url"], kClick);

  runTo(tb + 10000);  // the end of the break takes it down
  EXPECT_EQ(shownView(), nullptr);
  EXPECT_TRUE(countdownUp());
}

TEST_F(AdvertBreakNetworkTest, AdvertThatArrivesAfterTheBreakIsNeverShown) {
  holdOffer_ = true;
  tap(g().flow.shown<game::GameOverScreen>()->myButton6);
  const double tb = eng().now();
  std::shared_ptr<ads::Advert> advert = g().flow.shown<game::AdBreakScreen>()->advert;
  runTo(tb + 10000);
  ASSERT_TRUE(menuUp());
  EXPECT_EQ(advert->state(), ads::AdvertState::Hidden);

  release_ = true;  // the answer and its image come now
  runWhileWaiting([&] { return imagesServed_ > 0; }, tb + 20000);
  ASSERT_EQ(imagesServed_, 1);
  keepPolling(milliseconds(200));  // its result reaches the client, which drops it
  EXPECT_EQ(shownView(), nullptr);
  EXPECT_FALSE(advert->wasShown());
  EXPECT_TRUE(eng().calls().named("adsShown").empty());
}

}  // namespace
}  // namespace hazards_test
