// The game-facing advertising client against a real house-advert server on 127.0.0.1.
#include "ads/ads_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "ad_test_support.h"
#include "ads/advert_view.h"
#include "engine/call_log.h"
#include "engine/display_types.h"
#include "engine/engine.h"
#include "support/engine_driving.h"
#include "support/temp_folder.h"
#include "tests/support/engine_options.h"

namespace {

using ads::AdvertState;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Both ids have the 24 hexadecimal characters a start needs. They differ so that a test can tell
// which one reached the server, and the second mixes upper and lower case.
const std::string kId = "5a0b3c4d5e6f708192a3b4c5";
const std::string kOtherId = "ABCDEF0123456789abcdef01";
const std::string kClick = "https://example.com/full-edition";

// Joins two clocks: the engine runs on simulated time, while the server answers on its own threads
// in real time. Tests steer the server through the flags and read its counters, so whatever both
// sides touch is atomic or under the mutex. Clients are locals of the test bodies and hold the
// engine, which as a fixture member outlives them.
class AdsClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 3:2 picture matches the shape of the 480 x 320 output, so it fills the screen at a scale
    // of 4 with no bars.
    png_ = adtest::makePng(120, 80);
    server_.http().Get(
        "/v1/fullscreen", [this](const httplib::Request& req, httplib::Response& res) {
          // Counted on entry, before any holding, so a test can see that a request has arrived
          // while its answer is still kept back.
          ++offers_;
          {
            std::lock_guard lock(seenMutex_);
            seenApp_ = req.get_param_value("app");
            seenPlatform_ = req.get_param_value("platform");
          }
          // A held offer waits for release_, but 3 seconds at most, so a test that ends early
          // cannot leave the handler looping for good.
          auto until = Clock::now() + milliseconds(3000);
          while (hold_ && !release_ && Clock::now() < until)
            std::this_thread::sleep_for(milliseconds(2));
          if (noFill_) {
            res.status = 204;
            return;
          }
          res.set_content(nlohmann::json{{"image", "/v1/img/ad.png"}, {"click", kClick}}.dump(),
                          "application/json");
        });
    server_.http().Get("/v1/img/ad.png", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(png_, "image/png");
      // Counted before the response is sent. A test that waits for this number must still give the
      // client time to receive the picture.
      ++images_;
    });
    // Routes are registered before this point, so the server's threads do not run while the table
    // of handlers is changing.
    ASSERT_TRUE(server_.start());
  }
  // Frees a handler still in the holding loop; otherwise the server's destructor, which joins its
  // thread, could wait for the rest of the 3 seconds.
  void TearDown() override { release_ = true; }

  // The platform is fixed to "Linux", so the choice of id does not depend on the machine running
  // the tests. The short limits keep failing exchanges quick.
  std::unique_ptr<ads::AdsClient> makeClient(std::string server) {
    return std::make_unique<ads::AdsClient>(
        eng_,
        ads::AdsClientOptions{
            .server = std::move(server), .platform = "Linux", .limits = adtest::quickLimits()});
  }
  // With just an "Android" entry given to a "Linux" client, these tests go through the fallback to
  // the Android id.
  std::unique_ptr<ads::AdsClient> startedClient() {
    auto c = makeClient(server_.address());
    c->start({{"Android", kId}});
    return c;
  }

  // Frames on the simulated clock while the network works on the real one, until `done` or
  // ten real seconds (a loaded machine running several suites at once can be slow to answer).
  template <class Pred>
  bool frameUntil(Pred done) {
    auto until = Clock::now() + milliseconds(10000);
    // The condition is tested before the first frame, so a state already reached costs no
    // simulated time. Each turn moves the engine about 16.7 ms but sleeps 1 ms, so simulated time
    // can run well ahead of real time.
    while (!done()) {
      if (Clock::now() > until) return false;
      eng_.advance(1000.0 / 60);
      std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
  }
  // For showing that something does not happen: there is no event to wait for, so frames run for a
  // set stretch of real time.
  void framesFor(milliseconds real) {
    auto until = Clock::now() + real;
    while (Clock::now() < until) {
      eng_.advance(1000.0 / 60);
      std::this_thread::sleep_for(milliseconds(1));
    }
  }
  void tap(double x, double y) { test_support::tap(eng_, x, y, 1, 30); }
  size_t calls(const std::string& name) { return eng_.calls().named(name).size(); }

  engine::Engine eng_{test_support::contentOptions()};
  adtest::TestServer server_;
  std::string png_;
  std::atomic<int> offers_{0}, images_{0};
  // hold_ keeps offers back, release_ lets them go and noFill_ answers 204 without an image. The
  // server's threads read these while the test thread writes them.
  std::atomic<bool> hold_{false}, release_{false}, noFill_{false};
  // Guards the two strings below, which a handler writes and the test reads.
  std::mutex seenMutex_;
  std::string seenApp_, seenPlatform_;
};

struct StartCase {
  const char* name;
  std::map<std::string, std::string> ids;
  bool starts;
  // The id expected in the call log, also when the start is refused; for a started client, the app
  // value the server must receive as well.
  std::string usedId;
};

class AdsClientStartTest : public AdsClientTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AdsClientStartTest, TakesThePlatformEntryElseAndroidAndNeeds24HexCharacters) {
  const StartCase& c = GetParam();
  auto client = makeClient(server_.address());
  client->start(c.ids);
  EXPECT_EQ(client->started(), c.starts);
  auto logged = eng_.calls().named("adsStart");
  ASSERT_EQ(logged.size(), 1u);
  // The call is logged with the id it picked even if that id is then refused.
  EXPECT_EQ(logged[0].args["id"], c.usedId);

  auto advert = client->createFullScreenAdvert();
  client->show(advert);
  if (!c.starts) {
    // A refused start leaves the advert empty at once, even after a show, with no frame run.
    EXPECT_EQ(advert->state(), AdvertState::None);
    framesFor(milliseconds(100));
    EXPECT_EQ(offers_, 0) << "nothing is fetched without a start";
    return;
  }
  ASSERT_TRUE(frameUntil([&] { return advert->state() == AdvertState::Shown; }));
  std::lock_guard lock(seenMutex_);
  EXPECT_EQ(seenApp_, c.usedId);
  EXPECT_EQ(seenPlatform_, "Linux");
}

// Each refused id misses in one way: 22 characters, 25 characters, or the right 24 with two that
// are not hexadecimal. In "AndroidEntry" the iOS id is well formed but must be passed over, since
// the client's platform is Linux. The names become part of the test names, so they must stay
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Tables, AdsClientStartTest,
    ::testing::Values(
        StartCase{"PlatformEntry", {{"Linux", kOtherId}, {"Android", kId}}, true, kOtherId},
        StartCase{"AndroidEntry", {{"iOS", kOtherId}, {"Android", kId}}, true, kId},
        StartCase{
            "TooShort", {{"Android", "5a0b3c4d5e6f708192a3b4"}}, false, "5a0b3c4d5e6f708192a3b4"},
        StartCase{"TooLong", {{"Android", kId + "0"}}, false, kId + "0"},
        StartCase{"NotHexadecimal",
                  {{"Android", "5a0b3c4d5e6f708192a3b4zz"}},
                  false,
                  "5a0b3c4d5e6f708192a3b4zz"},
        StartCase{"NoEntry", {}, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsClientTest, AStartWhileStartedChangesNothing) {
  auto client = startedClient();
  // The second start carries a valid id, so a client that took it would send kOtherId. The call is
  // still logged, hence the count of 2.
  client->start({{"Android", kOtherId}});
  EXPECT_EQ(calls("adsStart"), 2u);
  auto advert = client->createFullScreenAdvert();
  // Loaded is reached without a show: creating the advert is what sends the request.
  ASSERT_TRUE(frameUntil([&] { return advert->state() == AdvertState::Loaded; }));
  std::lock_guard lock(seenMutex_);
  EXPECT_EQ(seenApp_, kId);
}

TEST_F(AdsClientTest, AdvertAskedToShowComesUpWhenItArrivesAndTakesTouches) {
  auto client = startedClient();
  auto advert = client->createFullScreenAdvert();
  client->show(advert);
  EXPECT_EQ(advert->state(), AdvertState::Requested);
  EXPECT_EQ(client->viewOnScreen(), nullptr);
  ASSERT_TRUE(frameUntil([&] { return advert->state() == AdvertState::Shown; }));
  ads::AdvertView* view = client->viewOnScreen();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->overlayActive());

  // Full screen: the 3:2 image fills the 480 x 320 output; the close control at its corner.
  auto box = view->imageBox();
  EXPECT_NEAR(box.left, 0, 1e-9);
  EXPECT_NEAR(box.width, 480, 1e-9);
  EXPECT_NEAR(box.height, 320, 1e-9);
  auto close = view->closeBox();
  EXPECT_GT(close.left, 400);
  EXPECT_LT(close.top, 40);

  // Something below the advert never sees a touch while it is up.
  auto below = eng_.addRect(eng_.stage(), 240, 160, 480, 320);
  int touchesBelow = 0;
  below->addTouchListener([&](engine::TouchEvent& e) {
    // Counts the start of a touch alone, so one tap adds one however many phases follow.
    if (e.phase == engine::TouchPhase::Began) ++touchesBelow;
    return true;
  });
  tap(100, 200);
  EXPECT_EQ(touchesBelow, 0);
  auto opened = eng_.calls().named("openUrl");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].args["url"], kClick);
  // Following the click address does not take the advert down.
  EXPECT_EQ(advert->state(), AdvertState::Shown);

  // The close control takes a thumb-sized area around what it draws: a tap just outside its
  // drawn corner closes the advert rather than opening the store page.
  EXPECT_GE(view->closeTouchBox().width, 40);
  // Three units left of and below the drawn control's lower left corner: outside the drawing, yet
  // inside the larger touch area.
  tap(close.left - 3, close.top + close.height + 3);
  EXPECT_EQ(advert->state(), AdvertState::Closed);
  EXPECT_EQ(client->viewOnScreen(), nullptr);
  // Still the one from the earlier tap, so the closing tap did not count as a click on the
  // picture.
  EXPECT_EQ(calls("openUrl"), 1u);
  // The same spot now reaches the rectangle, which proves that its listener works and that the
  // zero above was the advert's doing.
  tap(100, 200);
  EXPECT_EQ(touchesBelow, 1);
}

TEST_F(AdsClientTest, AdvertThatHasLoadedShowsAtOnceAndHideTakesItDown) {
  auto client = startedClient();
  auto advert = client->createFullScreenAdvert();
  ASSERT_TRUE(frameUntil([&] { return advert->state() == AdvertState::Loaded; }));
  EXPECT_EQ(client->viewOnScreen(), nullptr) << "not shown until asked";
  client->show(advert);
  EXPECT_EQ(advert->state(), AdvertState::Shown);
  EXPECT_NE(client->viewOnScreen(), nullptr);
  client->hide(advert);
  EXPECT_EQ(advert->state(), AdvertState::Hidden);
  EXPECT_EQ(client->viewOnScreen(), nullptr);
  client->show(advert);  // a hidden advert stays down
  EXPECT_EQ(client->viewOnScreen(), nullptr);
  // The show after the hide is not logged as a showing.
  EXPECT_EQ(calls("adsShown"), 1u);
}

TEST_F(AdsClientTest, AdvertHiddenBeforeItArrivesIsNeverShown) {
  // Set before the advert is created, so that its offer is certain to be held.
  hold_ = true;
  auto client = startedClient();
  auto advert = client->createFullScreenAdvert();
  client->show(advert);
  // Hiding waits until the request is at the server, so the hide falls in the middle of an
  // exchange.
  ASSERT_TRUE(frameUntil([&] { return offers_ > 0; }));
  client->hide(advert);
  release_ = true;
  // The exchange goes on to fetch the picture although the advert is hidden. The frames that
  // follow give the result time to arrive and be ignored.
  ASSERT_TRUE(frameUntil([&] { return images_ > 0; }));
  framesFor(milliseconds(200));
  EXPECT_EQ(advert->state(), AdvertState::Hidden);
  EXPECT_FALSE(advert->wasShown());
  EXPECT_EQ(client->viewOnScreen(), nullptr);
  EXPECT_EQ(calls("adsShown"), 0u);
}

TEST_F(AdsClientTest, NoFillShowsNothing) {
  noFill_ = true;
  auto client = startedClient();
  auto advert = client->createFullScreenAdvert();
  client->show(advert);
  // The advert is Requested until the 204 has been collected, so None here means that the answer
  // was handled.
  ASSERT_TRUE(frameUntil([&] { return advert->state() == AdvertState::None; }));
  EXPECT_EQ(client->viewOnScreen(), nullptr);
  // An answer without an offer ends the exchange before any image request.
  EXPECT_EQ(images_, 0);
}

TEST_F(AdsClientTest, NoServerOrARefusedConnectionShowsNothing) {
  auto none = makeClient("");
  none->start({{"Android", kId}});
  // Whether the client counts as started depends on the id, not on having a server.
  EXPECT_TRUE(none->started());
  auto a = none->createFullScreenAdvert();
  none->show(a);
  // With neither a server nor house adverts the outcome is known at creation, so no frames are
  // needed. The refused connection below is reported by the network side and does need them.
  EXPECT_EQ(a->state(), AdvertState::None);

  // Must live as long as the client uses its address: while it holds the port, no other program
  // can listen there.
  adtest::RefusingPort refusing;
  auto down = makeClient(refusing.address());
  down->start({{"Android", kId}});
  auto b = down->createFullScreenAdvert();
  down->show(b);
  ASSERT_TRUE(frameUntil([&] { return b->state() == AdvertState::None; }));
  EXPECT_EQ(down->viewOnScreen(), nullptr);
  EXPECT_EQ(none->viewOnScreen(), nullptr);
}

// Without a server the client serves the house adverts it was given, one per advert, in turn,
// at once and without the network; a picture that cannot be read is named once and skipped,
// and with none readable the advert is empty as before.
TEST_F(AdsClientTest, WithoutAServerTheHouseAdvertsComeInTurnAndABrokenOneIsSkipped) {
  test_support::TempFolder folder("quarrox_house_adverts");
  // The temporary stream closes at the end of its statement, so the file is complete before its
  // path is handed out.
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder.file(name), std::ios::binary) << bytes;
    return folder.file(name);
  };
  const std::string good1 = write("one.png", adtest::makePng(96, 64));
  const std::string broken = write("broken.png", "not a picture");
  const std::string good2 = write("two.png", adtest::makePng(48, 32));
  ads::AdsClient client(
      eng_,
      ads::AdsClientOptions{
          .server = "",
          .platform = "Linux",
          .houseAdverts = {
              {good1, kClick}, {broken, kClick}, {good2, ""}, {folder.file("gone.png"), ""}}});
  client.start({{"Android", kId}});
  ::testing::internal::CaptureStderr();
  std::vector<std::string> clicks;
  // Three turns walk the whole list and wrap round: the first serves one.png, the second skips
  // broken.png and serves two.png, the third skips gone.png and comes back to one.png. No frame
  // runs before Loaded is checked, so the pictures are read while the advert is created.
  for (int i = 0; i < 3; ++i) {
    auto advert = client.createFullScreenAdvert();
    EXPECT_EQ(advert->state(), AdvertState::Loaded) << i;
    client.show(advert);
    ASSERT_EQ(advert->state(), AdvertState::Shown) << i;
    ASSERT_NE(client.viewOnScreen(), nullptr);
    clicks.push_back(client.viewOnScreen()->clickUrl());
    tap(100, 200);  // opens the address where there is one
    // Takes the view down, so the one read in the next turn belongs to the next advert.
    client.hide(advert);
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(clicks, (std::vector<std::string>{kClick, "", kClick}));
  // Three taps, but two.png has an empty address, which leaves the two on one.png.
  EXPECT_EQ(calls("openUrl"), 2u) << "a house advert without an address opens nothing";
  EXPECT_EQ(calls("adsShown"), 3u);
  EXPECT_EQ(offers_, 0) << "no request goes out";
  // One line for each file that failed, the first time only.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  EXPECT_NE(err.find(broken), std::string::npos) << err;
  EXPECT_NE(err.find("gone.png"), std::string::npos) << err;

  ads::AdsClient none(
      eng_, ads::AdsClientOptions{.server = "", .houseAdverts = {{folder.file("gone.png"), ""}}});
  none.start({{"Android", kId}});
  ::testing::internal::CaptureStderr();
  // The list holds a single unreadable file, so the search for a usable one must end rather than
  // go round it forever.
  EXPECT_EQ(none.createFullScreenAdvert()->state(), AdvertState::None);
  ::testing::internal::GetCapturedStderr();
}

TEST_F(AdsClientTest, EachCreateIsANewAdvertAndANewRequest) {
  auto client = startedClient();
  auto first = client->createFullScreenAdvert();
  auto second = client->createFullScreenAdvert();
  EXPECT_NE(first, second);
  // Both must load: a second request must not replace or cancel the first.
  ASSERT_TRUE(frameUntil([&] {
    return first->state() == AdvertState::Loaded && second->state() == AdvertState::Loaded;
  }));
  EXPECT_EQ(offers_, 2);
  client->show(second);
  EXPECT_EQ(second->state(), AdvertState::Shown);
  // Showing one advert leaves the other ready for its own show.
  EXPECT_EQ(first->state(), AdvertState::Loaded);
}

TEST_F(AdsClientTest, AdvertIsDrawnAgainAfterTheRendererIsReplaced) {
  auto client = startedClient();
  auto advert = client->createFullScreenAdvert();
  client->show(advert);
  ASSERT_TRUE(frameUntil([&] { return advert->state() == AdvertState::Shown; }));
  // Shots go to a folder of this test's own: suites running side by side must not read each
  // other's pictures.
  test_support::TempFolder shots("quarrox-ads");
  ASSERT_TRUE(shots.made());
  // Draws the advert under the first renderer, so the later shot tests a replacement and not a
  // first drawing.
  ASSERT_TRUE(eng_.saveScreenshot(shots.file("480.png")));
  eng_.setOutputSize(960, 640);  // a new renderer: the old one's textures are gone
  ASSERT_TRUE(eng_.saveScreenshot(shots.file("960.png")));
  SDL_Surface* shot = IMG_Load(shots.file("960.png").c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 960);
  // The picture's first pixel fills the top left corner, scaled by 8.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
  const auto* p = static_cast<const std::uint8_t*>(rgba->pixels);
  // testPixel(0, 0) is opaque with red 7 and green 3. With a tolerance of 2, a black corner, where
  // the picture failed to draw, would miss both values.
  EXPECT_NEAR(p[0], adtest::testPixel(0, 0) & 0xFF, 2);
  EXPECT_NEAR(p[1], (adtest::testPixel(0, 0) >> 8) & 0xFF, 2);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(shot);
}

TEST_F(AdsClientTest, BackActionClosesTheAdvert) {
  auto client = startedClient();
  auto advert = client->createFullScreenAdvert();
  client->show(advert);
  ASSERT_TRUE(frameUntil([&] { return advert->state() == AdvertState::Shown; }));
  // True tells the caller that the action was used up, here by the advert. It ends in Closed, as
  // with the close control, and not in Hidden.
  EXPECT_TRUE(eng_.backAction());
  EXPECT_EQ(advert->state(), AdvertState::Closed);
  EXPECT_EQ(client->viewOnScreen(), nullptr);
}

TEST_F(AdsClientTest, ClientDestroyedWithAnExchangeRunningAndAnAdvertUp) {
  auto client = startedClient();
  auto shown = client->createFullScreenAdvert();
  client->show(shown);
  ASSERT_TRUE(frameUntil([&] { return shown->state() == AdvertState::Shown; }));
  // Set after the first advert is up, so it is the second offer that hangs.
  hold_ = true;
  auto pending = client->createFullScreenAdvert();
  // The first advert accounts for one offer; the second count means that the new exchange is under
  // way when the client goes.
  ASSERT_TRUE(frameUntil([&] { return offers_ == 2; }));
  client.reset();  // takes its advert down and drops the exchange
  // Runs the engine once the client is gone: anything it left registered there would be called
  // now.
  eng_.advance(100);
  // The test's own pointer keeps the advert alive beyond its client. Its state stays as it was,
  // because no one is left to deliver a result.
  EXPECT_EQ(pending->state(), AdvertState::Requested);
  test_support::TempFolder shots("quarrox-ads");
  // Drawing must also work after the view that was on screen has been removed.
  EXPECT_TRUE(eng_.saveScreenshot(shots.file("after-client.png")));
}

}  // namespace
