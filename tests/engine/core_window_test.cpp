// The window main loop on SDL's dummy video driver: a real window, renderer and event queue
// without any display. Every loop here ends in its first pass, so nothing waits on the wall
// clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/native_services.h"
#include "tests/support/engine_options.h"

using engine::Engine;
using engine::TouchEvent;

namespace {

class WindowLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
  void TearDown() override {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  static engine::EngineOptions windowed(int w, int h) {
    engine::EngineOptions o = test_support::contentOptions();
    o.headless = false;
    o.windowWidth = w;
    o.windowHeight = h;
    return o;
  }
  static void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  static void pushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
};

// A fast mouse reports many moves between two ticks: the game is given the last of them, on
// the touch grid, at the instant of the next tick and before it; a button going up gives the
// held move first, so the order stays as the player made it.
TEST_F(WindowLoopTest, MovesBetweenFramesAreGivenOnceAtTheNextWork) {
  Engine eng(windowed(1440, 960));  // three device pixels a content unit
  ASSERT_NE(eng.window(), nullptr);
  auto pad = eng.addRect(eng.stage(), 240, 160, 400, 300);
  std::vector<std::string> seen;
  engine::Micros movedAt = -1;
  pad->addTouchListener([&](TouchEvent& e) {
    seen.push_back(e.phaseName() + " " + std::to_string(e.x) + "," + std::to_string(e.y));
    if (e.phase == engine::TouchPhase::Moved && movedAt < 0) movedAt = eng.clock().now();
    if (e.phase == engine::TouchPhase::Ended) eng.native().requestExit();
    return true;
  });
  pushMouse(SDL_MOUSEBUTTONDOWN, 601, 451);  // content (200.33, 150.33)
  pushMotion(613, 451);
  pushMotion(631, 454);
  pushMotion(649, 457);  // content (216.33, 152.33)
  engine::Micros tickAt = -1;
  size_t seenByTick = 0, seenByWork = 0;
  eng.timer().after(0, [&] { seenByWork = seen.size(); });  // before the tick
  eng.addFrameHook([&] {
    if (tickAt >= 0) return;
    tickAt = eng.clock().now();
    seenByTick = seen.size();
    pushMotion(661, 466);
    pushMouse(SDL_MOUSEBUTTONUP, 664, 469);
  });
  EXPECT_EQ(eng.runMainLoop(), 0);
  EXPECT_EQ(seenByWork, 1u) << "other work comes before the tick, without the moves";
  EXPECT_EQ(seenByTick, 2u);
  EXPECT_EQ(movedAt, tickAt);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "began 200.312500,150.312500", "moved 216.312500,152.312500",
                      "moved 220.312500,155.312500", "ended 221.312500,156.312500"}));
}

TEST_F(WindowLoopTest, WindowCloseEndsTheLoopCleanly) {
  Engine eng(windowed(960, 640));
  ASSERT_NE(eng.window(), nullptr);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(eng.runMainLoop(), 0);
  EXPECT_TRUE(eng.exitRequested());
}

TEST_F(WindowLoopTest, RequestToEndStopsRightAfterTheCallbackThatMadeIt) {
  Engine eng(windowed(960, 640));
  ASSERT_NE(eng.window(), nullptr);
  std::vector<std::string> ran;
  eng.timer().after(0, [&] {
    ran.push_back("asks to end");
    eng.native().requestExit();
  });
  eng.timer().after(0, [&] { ran.push_back("due at the same instant"); });
  EXPECT_EQ(eng.runMainLoop(), 0);
  EXPECT_EQ(ran, std::vector<std::string>{"asks to end"});
}

// A window nobody can see draws nothing until it is back; it still answers the events that
// end the app.
TEST_F(WindowLoopTest, AHiddenWindowDrawsNothingButStillEnds) {
  Engine eng(windowed(960, 640));
  ASSERT_NE(eng.window(), nullptr);
  eng.timer().after(0, [&] {
    SDL_HideWindow(eng.window());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  EXPECT_EQ(eng.runMainLoop(), 0);
  EXPECT_TRUE(eng.exitRequested());
  // The pass that hid it drew its frame; none after.
  EXPECT_NE(eng.statsLine().find("stats: frames 1, "), std::string::npos) << eng.statsLine();
}

TEST_F(WindowLoopTest, StatsNameTheRendererAndTheFramesDrawn) {
  Engine eng(windowed(480, 320));
  ASSERT_NE(eng.window(), nullptr);
  EXPECT_EQ(eng.statsLine().rfind("stats: frames 0, frame ms median 0.00 p99 0.00, renderer ", 0),
            0u)
      << eng.statsLine();
  eng.timer().after(0, [&] { eng.native().requestExit(); });
  EXPECT_EQ(eng.runMainLoop(), 0);
  EXPECT_NE(eng.statsLine().find(", renderer software, cpu% "), std::string::npos)
      << eng.statsLine();
}

TEST_F(WindowLoopTest, ResizedWindowGetsANewLetterboxAndMapsTheMouseThroughIt) {
  Engine eng(windowed(960, 640));
  ASSERT_NE(eng.window(), nullptr);
  EXPECT_DOUBLE_EQ(eng.letterbox().scale, 2);

  // 1200 x 500: 1.5625 device pixels per unit, bands of 225 pixels left and right.
  SDL_SetWindowSize(eng.window(), 1200, 500);
  auto button = eng.addRect(eng.stage(), 235, 260, 100, 100);
  std::vector<std::string> seen;
  button->addTouchListener([&](TouchEvent& e) {
    seen.push_back(e.phaseName() + " " + std::to_string(static_cast<int>(std::lround(e.x))) + "," +
                   std::to_string(static_cast<int>(std::lround(e.y))));
    return true;
  });
  pushMouse(SDL_MOUSEBUTTONDOWN, 592, 406);  // content (235, 260)
  pushMouse(SDL_MOUSEBUTTONUP, 600, 420);
  eng.timer().after(0, [&] { eng.native().requestExit(); });
  EXPECT_EQ(eng.runMainLoop(), 0);

  EXPECT_DOUBLE_EQ(eng.letterbox().scale, 500.0 / 320);
  EXPECT_DOUBLE_EQ(eng.letterbox().offsetX, 225);
  EXPECT_DOUBLE_EQ(eng.letterbox().offsetY, 0);
  EXPECT_FALSE(eng.letterbox().useHiRes());
  EXPECT_EQ(seen, (std::vector<std::string>{"began 235,260", "ended 240,269"}));
}

}  // namespace
