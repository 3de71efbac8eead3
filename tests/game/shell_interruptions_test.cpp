// Interruptions outside the game scene: the timed screens keep real time; the scene pauses.
#include <gtest/gtest.h>

#include "game/scene_pause.h"
#include "kit/icon_counter.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using engine::AppEvent;

class ShellInterruptionsTest : public ShellTest {};

struct Interruption {
  const char* name;
  AppEvent start, end;
};
constexpr Interruption kInterruptions[] = {
    {"focus lost", AppEvent::FocusLost, AppEvent::FocusGained},
    {"hidden or minimised", AppEvent::Hidden, AppEvent::Shown},
    {"in the background", AppEvent::Background, AppEvent::Foreground},
};

// Each timed screen ends at its own time, counted in real time from its start, whatever
// interruption came and went (or still lasts) in between.
TEST_F(ShellInterruptionsTest, TimedScreensKeepTheirTimesInRealTime) {
  struct Timed {
    game::Screen screen;
    double lastsMs;
    game::Screen next;
  } const screens[] = {
      {game::Screen::Splash, 2000, game::Screen::Menu},
      {game::Screen::Countdown, 3500, game::Screen::Scene},
      {game::Screen::Promotion, 10000, game::Screen::GameOver},
      {game::Screen::AdBreak, 10000, game::Screen::Countdown},
  };
  for (const auto& in : kInterruptions) {
    for (const auto& t : screens) {
      for (bool endsWithin : {true, false}) {
        SCOPED_TRACE(std::string(in.name) + " on " + game::screenName(t.screen) +
                     (endsWithin ? ", over before the end" : ", lasting past the end"));
        make([](game::GameSettings& s) { s.showSplash = true; });
        g().start();
        if (t.screen != game::Screen::Splash) g().flow.open(t.screen);
        eng().advance(500);
        eng().reportApp(in.start);
        eng().advance(t.lastsMs / 2);
        if (endsWithin) eng().reportApp(in.end);
        eng().advance(t.lastsMs - 500 - t.lastsMs / 2 - 1);
        EXPECT_EQ(g().currentScreen(), t.screen) << "ended early";
        eng().advance(2);
        EXPECT_EQ(g().currentScreen(), t.next) << "made longer";
      }
    }
  }
}

// Out of sight nothing is heard: the channels hold where they were and go on from there when
// the app is back. Focus lost with the window in sight changes nothing.
TEST_F(ShellInterruptionsTest, OutOfSightTheMusicHoldsAndGoesOnWhereItWas) {
  startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  eng().advance(1000);
  ASSERT_EQ(channel(1), engine::ChannelState::Playing);
  for (const auto& in : kInterruptions) {
    SCOPED_TRACE(in.name);
    const bool unseen = in.start != AppEvent::FocusLost;
    channel(1);  // brings the channels up to the clock
    auto at = eng().audio().mixer().position(1);
    eng().reportApp(in.start);
    eng().advance(3000);
    EXPECT_EQ(channel(1), unseen ? engine::ChannelState::Paused : engine::ChannelState::Playing);
    EXPECT_EQ(eng().audio().mixer().position(1) == at, unseen);
    eng().reportApp(in.end);
    EXPECT_EQ(channel(1), engine::ChannelState::Playing);
    eng().advance(100);
  }
  EXPECT_FALSE(g().pause.overlay);  // no pause outside the scene
}

// A countdown that ends while the app is interrupted opens a paused scene that waits for the
// player; so does a gap in the wall clock (the machine slept) during play.
TEST_F(ShellInterruptionsTest, ASceneOpenedWhileInterruptedOrAfterAClockGapWaitsPaused) {
  for (const auto& in : kInterruptions) {
    SCOPED_TRACE(in.name);
    startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
    menuToCountdown();
    eng().advance(3000);
    eng().reportApp(in.start);
    eng().advance(600);
    ASSERT_TRUE(g().scene());
    EXPECT_TRUE(g().pause.overlay);
    EXPECT_TRUE(eng().paused());
    eng().reportApp(in.end);
    EXPECT_TRUE(eng().paused()) << "waits for the player";
  }
  startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  menuToCountdown();
  eng().advance(4000);
  ASSERT_TRUE(g().scene());
  ASSERT_FALSE(eng().paused());
  int lives = g().scene()->livesCounter->get();
  double before = eng().now();
  eng().reportApp(AppEvent::ClockGap);
  EXPECT_TRUE(g().pause.overlay);
  eng().advance(60000);
  EXPECT_DOUBLE_EQ(eng().now(), before);
  EXPECT_EQ(g().scene()->livesCounter->get(), lives);
}

}  // namespace
}  // namespace shell_test
