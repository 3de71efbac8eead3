/*
 * Checks the order in which the replay clock lets things happen at one instant: runToJustBefore
 * stops short of the timers due then, so input can be applied, and runTo fires them.
 */
#include "app/replay_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/native_services.h"

namespace {

TEST(ReplayClock, InputDueAtATimeComesBeforeTheTimersDueThen) {
  engine::Engine eng;
  std::vector<std::string> order;
  eng.timer().after(1000, [&] { order.push_back("timer"); });
  app::ReplayClock clock(eng);
  // Timers count in milliseconds and the clock in microseconds, so after(1000) falls due at
  // 1'000'000 here.
  ASSERT_TRUE(clock.runToJustBefore(1'000'000));
  order.push_back("input");
  ASSERT_TRUE(clock.runTo(1'000'000));
  order.push_back("snapshot");
  EXPECT_EQ(order, (std::vector<std::string>{"input", "timer", "snapshot"}));
  EXPECT_EQ(eng.nowUs(), 1'000'000);
}

TEST(ReplayClock, WorkDueAtStartRunsOnceAndInputAtZeroComesFirst) {
  engine::Engine eng;
  int ran = 0;
  eng.timer().after(0, [&] { ++ran; });
  app::ReplayClock clock(eng);
  ASSERT_TRUE(clock.runToJustBefore(0));
  EXPECT_EQ(ran, 0);
  ASSERT_TRUE(clock.runTo(0));
  // Running to the same instant again must not fire the timer a second time.
  ASSERT_TRUE(clock.runTo(0));
  EXPECT_EQ(ran, 1);
}

TEST(ReplayClock, StopsRightAfterTheInstantTheAppAsksToEnd) {
  engine::Engine eng;
  bool later = false;
  eng.timer().after(500, [&] { eng.native().requestExit(); });
  eng.timer().after(501, [&] { later = true; });
  app::ReplayClock clock(eng);
  EXPECT_FALSE(clock.runTo(10'000'000));
  EXPECT_EQ(eng.nowUs(), 500'000);
  EXPECT_FALSE(later);
}

}  // namespace
