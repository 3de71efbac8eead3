/*
 * Opens alerts through the engine's native services, answers them by simulated touches, the back
 * action or a direct call, and checks what their listeners are told. Alerts opened by the
 * fixture's helper append their title and event to one shared list, so a test can tell which alert
 * answered, with what, and in which order. Buttons count from 1, and index 0 means that none was
 * chosen. The last test saves frames as PNG files and reads their pixels back to check the
 * drawing.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/call_log.h"
#include "engine/display_types.h"
#include "engine/engine.h"
#include "support/engine_driving.h"
#include "engine/native_services.h"
#include "tests/support/engine_options.h"

namespace engine {
namespace {

class NativeAlertTest : public ::testing::Test {
 protected:
  NativeAlertTest() : eng(test_support::contentOptions(QUARROX_TEST_ASSETS)) {}

  // The title is captured by value because the answer comes after this call has returned, when the
  // parameter no longer exists. It labels the answer, which matters once several alerts are
  // queued.
  void show(const std::string& title, std::vector<std::string> buttons = {"OK", "Cancel", "Exit"}) {
    eng.native().showAlert(title, "Quarrox Lite", buttons, [this, title](const AlertEvent& e) {
      answers.push_back({title, e});
    });
  }
  // ASSERT_TRUE returns from the function it stands in without a value, so it compiles only in a
  // void function. That is why the position comes back through x and y.
  void centre(int index, double& x, double& y) {
    auto c = eng.native().alertButtonCentre(index);
    ASSERT_TRUE(c.has_value());
    x = c->x;
    y = c->y;
  }
  // The centre is looked up on each call, so the tap goes to the alert in front at that moment.
  // Repeated taps with the same index can therefore answer one queued alert after another.
  void tap(int index, int64_t id = 1) {
    double x, y;
    centre(index, x, y);
    test_support::tap(eng, x, y, id, 0);
  }

  struct Answer {
    std::string title;
    AlertEvent event;
  };
  Engine eng;
  std::vector<Answer> answers;
};

TEST_F(NativeAlertTest, OpensAtOnceAndTheGameRunsOnBehindIt) {
  int ticks = 0;
  eng.timer().every(
      100, [&] { ++ticks; }, 0);
  show("RATE THIS GAME ?");
  EXPECT_TRUE(eng.native().alertOpen());
  EXPECT_TRUE(answers.empty());
  // 1000 ms at one tick per 100 ms gives the ten ticks expected, so an open alert holds back
  // neither the clock nor the timers.
  eng.advance(1000);
  EXPECT_EQ(ticks, 10);
  EXPECT_TRUE(eng.native().alertOpen());

  auto calls = eng.calls().named("alert");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args["title"], "RATE THIS GAME ?");
  EXPECT_EQ(calls[0].args["message"], "Quarrox Lite");
  EXPECT_EQ(calls[0].args["buttons"], (std::vector<std::string>{"OK", "Cancel", "Exit"}));
}

TEST_F(NativeAlertTest, ButtonAnswersOnReleaseInsideIt) {
  show("a");
  double x, y;
  centre(3, x, y);
  eng.touch(TouchPhase::Began, 1, x, y);
  EXPECT_EQ(eng.native().alertPressedButton(), 3);
  EXPECT_TRUE(answers.empty()) << "a press alone chooses nothing";
  // Two units off the centre is still inside the button, so it stays pressed, and the release
  // there counts as a click.
  eng.touch(TouchPhase::Moved, 1, x + 2, y + 2);
  EXPECT_EQ(eng.native().alertPressedButton(), 3);
  eng.touch(TouchPhase::Ended, 1, x + 2, y + 2);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].event.action, "clicked");
  EXPECT_EQ(answers[0].event.index, 3);
  EXPECT_FALSE(eng.native().alertOpen());
}

TEST_F(NativeAlertTest, SlidingOffAButtonChoosesNothing) {
  show("a");
  double x1, y1, x2, y2;
  centre(1, x1, y1);
  centre(2, x2, y2);
  eng.touch(TouchPhase::Began, 1, x1, y1);
  // The finger ends on button 2 but went down on button 1. A choice needs press and release on the
  // same button, so neither is taken and nothing is highlighted.
  eng.touch(TouchPhase::Moved, 1, x2, y2);
  EXPECT_EQ(eng.native().alertPressedButton(), 0) << "highlight only while inside";
  eng.touch(TouchPhase::Ended, 1, x2, y2);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(eng.native().alertOpen());
  // Outside the panel altogether: nothing either.
  eng.touch(TouchPhase::Began, 2, 5, 5);
  eng.touch(TouchPhase::Ended, 2, 5, 5);
  EXPECT_TRUE(answers.empty());
  // The alert still answers normally after both failed gestures, even with touch id 1 used again.
  tap(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].event.index, 1);
}

TEST_F(NativeAlertTest, BackActionCancels) {
  show("a");
  // The back action returns true when it had something to close. The listener is still called,
  // with index 0 because no button was chosen.
  EXPECT_TRUE(eng.backAction());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].event.action, "cancelled");
  EXPECT_EQ(answers[0].event.index, 0);
  EXPECT_FALSE(eng.backAction()) << "nothing left to close";
}

TEST_F(NativeAlertTest, AnswerByTestHarness) {
  EXPECT_FALSE(eng.native().answerAlert(1)) << "none open";
  show("a");
  // An index outside the buttons, here 1 to 3, is refused with false, and the alert stays open
  // with its listener not called.
  EXPECT_FALSE(eng.native().answerAlert(4)) << "there is no fourth button";
  EXPECT_FALSE(eng.native().answerAlert(-1));
  EXPECT_TRUE(eng.native().alertOpen());
  EXPECT_TRUE(eng.native().answerAlert(2));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].event.action, "clicked");
  EXPECT_EQ(answers[0].event.index, 2);
}

TEST_F(NativeAlertTest, TakesNewTouchesButLeavesHeldOnesToTheirOwners) {
  auto& stage = eng.stage();
  auto under = eng.addRect(stage, 240, 160, 480, 320);
  std::vector<std::string> seen;
  under->addTouchListener([&](TouchEvent& e) {
    seen.push_back(e.phaseName() + std::to_string(e.id));
    // Focus ties touch 7 to this control. Its later moves and its end arrive here although an
    // alert has opened in between.
    if (e.phase == TouchPhase::Began) eng.input().setFocus(under.get(), e.id);
    return true;
  });
  eng.touch(TouchPhase::Began, 7, 400, 300);  // a finger held on a control
  show("a");
  // Touch 8 begins over the same control, but after the alert opened, so the alert takes it and no
  // "began8" is seen.
  eng.touch(TouchPhase::Began, 8, 240, 160);
  eng.touch(TouchPhase::Ended, 8, 240, 160);
  eng.touch(TouchPhase::Moved, 7, 410, 300);
  eng.touch(TouchPhase::Ended, 7, 410, 300);
  EXPECT_EQ(seen, (std::vector<std::string>{"began7", "moved7", "ended7"}));
  EXPECT_TRUE(eng.native().alertOpen());
}

TEST_F(NativeAlertTest, SecondAlertWaitsItsTurn) {
  show("first");
  show("second", {"Yes", "No"});
  EXPECT_EQ(eng.native().currentAlert()->title, "first");
  // Only alerts behind the open one are counted, so two requests leave one waiting.
  EXPECT_EQ(eng.native().alertsWaiting(), 1u);
  EXPECT_EQ(eng.calls().named("alert").size(), 2u) << "both requests are recorded when made";
  tap(1);
  ASSERT_TRUE(eng.native().alertOpen());
  EXPECT_EQ(eng.native().currentAlert()->title, "second");
  tap(2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].title, "first");
  EXPECT_EQ(answers[1].title, "second");
  EXPECT_EQ(answers[1].event.index, 2);
  EXPECT_FALSE(eng.native().alertOpen());
}

TEST_F(NativeAlertTest, ListenerMayOpenTheNextAlert) {
  // This listener opens "two" while "queued" is already waiting, so the new alert goes behind it
  // and the order is one, queued, two. It records no answer of its own, which is why two answers,
  // not three, are expected at the end.
  eng.native().showAlert("one", "", {"OK"}, [&](const AlertEvent&) {
    eng.native().showAlert("two", "", {"OK"}, [&](const AlertEvent& e) {
      answers.push_back({"two", e});
    });
  });
  show("queued");
  tap(1);
  ASSERT_TRUE(eng.native().alertOpen());
  EXPECT_EQ(eng.native().currentAlert()->title, "queued") << "the one asked for first comes first";
  tap(1);
  EXPECT_EQ(eng.native().currentAlert()->title, "two");
  tap(1);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].title, "two");
}

TEST_F(NativeAlertTest, AlertWithoutButtonsStillOffersOne) {
  // An empty button list still yields a button 1, so the player can always close the alert by
  // touch.
  show("bare", {});
  EXPECT_TRUE(eng.native().alertButtonCentre(1).has_value());
  tap(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].event.index, 1);
}

// Pixels of a saved headless frame.
class Png {
 public:
  explicit Png(const std::string& path) {
    if (SDL_Surface* img = IMG_Load(path.c_str())) {
      // Converting to one known format lets the readers below use fixed shifts whatever the PNG
      // held. If loading or converting fails, s_ stays null, so ok() must be checked before a
      // pixel is read.
      s_ = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(img);
    }
  }
  ~Png() {
    if (s_) SDL_FreeSurface(s_);
  }
  bool ok() const { return s_ != nullptr; }
  // Brightness 0..255 (mean of r, g, b) and the blue channel.
  int grey(int x, int y) const {
    // Example: a stripe of 250, 200, 60 gives 510 / 3 = 170.
    Uint32 v = at(x, y);
    return static_cast<int>(((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255)) / 3;
  }
  int blue(int x, int y) const { return static_cast<int>(at(x, y) & 255); }

 private:
  Uint32 at(int x, int y) const {
    // The pitch is the row length in bytes and may include padding, so the row is found by bytes
    // first and only then indexed by whole pixels. x and y must lie inside the image.
    auto* row = static_cast<const Uint8*>(s_->pixels) + y * s_->pitch;
    return reinterpret_cast<const Uint32*>(row)[x];
  }
  SDL_Surface* s_ = nullptr;
};

// Draws the rate-and-exit prompt over a bright scene, at 1x and at 2x, saves both frames for
// a look, and checks that the dialog reads as one: scene dimmed, light panel, highlight.
TEST_F(NativeAlertTest, DrawsAsASystemDialogOverTheScene) {
  auto& stage = eng.stage();
  auto sky = eng.addRect(stage, 240, 160, 480, 320);
  sky->fillColor = {40, 70, 160, 255};
  for (int i = 0; i < 6; ++i) {
    // Rectangles are placed by their centre: the first stripe spans 25 to 55, so the sample at x
    // 40 falls in its middle.
    auto stripe = eng.addRect(stage, 40 + i * 80, 160, 30, 320);
    stripe->fillColor = {250, 200, 60, 255};
  }
  auto label = eng.addText(stage, "GAME OVER", 240, 60, "space age", 36);
  show("RATE THIS GAME ?");
  const std::string dir = QUARROX_BINARY_DIR;
  double bx, by;
  centre(2, bx, by);
  eng.touch(TouchPhase::Began, 1, bx, by);  // "Cancel" held down

  // 1x, 2x and a window of 900 x 600, where edges fall between device pixels.
  for (double scale : {1.0, 2.0, 1.875}) {
    // Turns content units into device pixels, cutting off the fraction. At 1.875, 480 x 320
    // becomes 900 x 600, and the width in the file name keeps the three frames apart.
    auto px = [&](double content) { return static_cast<int>(content * scale); };
    eng.setOutputSize(px(480), px(320));
    std::string path = dir + "/native_alert_" + std::to_string(px(480)) + ".png";
    ASSERT_TRUE(eng.saveScreenshot(path));
    Png png(path);
    ASSERT_TRUE(png.ok());
    // A stripe at the screen's edge, outside the panel, is dimmed to about half.
    EXPECT_NEAR(png.grey(px(40), px(10)), (250 + 200 + 60) / 3 / 2, 12);
    // The panel is light all through, with no seam where its corners meet its sides.
    for (double cy = 110; cy <= 210; cy += 1 / scale)
      for (double cx : {91.0, 101.5, 102.0, 102.5})
        ASSERT_GT(png.grey(px(cx), px(cy)), 200) << cx << "," << cy << " at " << scale;
    // The pressed button is greyer than the one beside it.
    int held = png.grey(px(bx), px(by - 12));
    int free = png.grey(px(bx + 100), px(by - 12));
    EXPECT_LT(held, free - 10);
  }
  // Releasing on the held button answers the alert and closes it. At 480 x 320 one content unit is
  // one pixel again, so the last check needs no scaling.
  eng.touch(TouchPhase::Ended, 1, bx, by);
  eng.setOutputSize(480, 320);
  std::string closed = dir + "/native_alert_closed.png";
  ASSERT_TRUE(eng.saveScreenshot(closed));
  Png after(closed);
  // The bare stripe has brightness 170 and about 85 while dimmed, so more than 160 means the
  // dimming is gone.
  EXPECT_GT(after.grey(40, 10), 160) << "no dimming once it has closed";
}

}  // namespace
}  // namespace engine
