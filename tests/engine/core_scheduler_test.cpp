/*
 * Checks when queued work runs, from the bare scheduler up to timers, frames and runtime events.
 * Nothing fires by itself: callbacks run inside runUntil, advance or dispatchEvent, so a test sets
 * up its work first, moves time on and then reads what the callbacks recorded. Several callbacks
 * queue or cancel other work while running, which is where the order rules matter most.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display_types.h"
#include "engine/engine.h"

using engine::Engine;
using engine::EngineOptions;
using engine::TimerHandle;

TEST(Scheduler, SameInstantRunsInScheduleOrderAndNewWorkRunsAfterCurrentCallback) {
  engine::Scheduler s;
  std::vector<std::string> order;
  s.at(1000, [&] {
    order.push_back("a");
    // Queued for the instant that is being worked off. It still runs in the same runUntil, but
    // after "b", which was queued earlier for that instant.
    s.at(1000, [&] { order.push_back("a-child"); });
  });
  s.at(1000, [&] { order.push_back("b"); });
  s.at(500, [&] { order.push_back("early"); });
  s.runUntil(999);
  EXPECT_EQ(order, std::vector<std::string>{"early"});
  // The clock goes to the requested time, not just to the last piece of work at 500.
  EXPECT_EQ(s.now(), 999);
  s.runUntil(1000);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "a", "b", "a-child"}));
}

TEST(Timers, FireAfterSchedulingCodeReturnsAndRepeatOnAnExactGrid) {
  Engine eng;
  std::vector<double> times;
  bool inside = true;
  // Even a delay of 0 never runs inside the call that sets it; it waits for the next advance,
  // which is why the list is still empty below.
  eng.timer().after(0, [&] {
    EXPECT_FALSE(inside);
    times.push_back(eng.now());
  });
  inside = false;
  EXPECT_TRUE(times.empty());
  // The 3 limits the number of firings. Without it, 100 ms would have room for six; after the
  // third, at 48 ms, the handle is no longer pending.
  auto rep = eng.timer().every(
      16, [&] { times.push_back(eng.now()); }, 3);
  eng.advance(100);
  EXPECT_EQ(times, (std::vector<double>{0, 16, 32, 48}));
  EXPECT_FALSE(rep.pending());
}

TEST(Timers, CallbackMayCancelItselfOrAnotherTimer) {
  Engine eng;
  int selfCount = 0, otherCount = 0;
  TimerHandle self, other;
  self = eng.timer().every(
      10,
      [&](const engine::TimerEvent& e) {
        selfCount = e.count;
        // The handle is captured by reference because it is assigned only once every() has
        // returned. That is in time, as the first firing comes at 10 ms.
        if (e.count == 2) eng.timer().cancel(self);
      },
      0);
  other = eng.timer().after(25, [&] { otherCount++; });
  // Runs at 20 ms, 5 ms before the other timer is due.
  eng.timer().after(20, [&] { eng.timer().cancel(other); });
  eng.advance(200);
  EXPECT_EQ(selfCount, 2);
  EXPECT_EQ(otherCount, 0);
  EXPECT_FALSE(self.pending());
  EXPECT_FALSE(eng.timer().cancel(self));  // cancelling twice is harmless
}

TEST(Timers, TimerOutlivingItsObjectSeesItDead) {
  Engine eng;
  auto img = eng.addRect(eng.stage(), 10, 10, 5, 5);
  engine::DisplayWeak weak = img;
  bool sawDead = false;
  eng.timer().after(50, [&] { sawDead = !engine::isAlive(weak); });
  // Taking the object off the stage is not enough while img still holds it. Only after the reset
  // is the weak reference the last one left, and that does not keep it alive.
  img->removeSelf();
  img.reset();
  eng.advance(60);
  EXPECT_TRUE(sawDead);
}

TEST(Frames, SixtyPerSecondOnTheMicrosecondGrid) {
  Engine eng;
  std::vector<double> frameTimes;
  eng.runtime().addEnterFrame([&](const engine::FrameEvent& e) { frameTimes.push_back(e.time); });
  eng.advance(1000);
  ASSERT_EQ(frameTimes.size(), 59u);  // frame 60 falls at 1000.02 ms
  EXPECT_DOUBLE_EQ(frameTimes[0], 16.667);
  eng.advance(1);
  EXPECT_EQ(frameTimes.size(), 60u);
}

TEST(RuntimeEvents, ListenerRemovedDuringDispatchIsNotCalled) {
  engine::RuntimeEvents rt;
  int first = 0, second = 0;
  // Declared ahead of the first listener, which cancels it, and filled in afterwards. The second
  // listener is registered when the dispatch begins, so its removal has to take effect during that
  // same dispatch.
  engine::ListenerHandle b;
  rt.addEventListener("myEvent", [&](const engine::RuntimeEvent&) {
    first++;
    b.cancel();
  });
  b = rt.addEventListener("myEvent", [&](const engine::RuntimeEvent&) { second++; });
  rt.dispatchEvent({"myEvent", {}, {}});
  // An event of another name reaches neither listener, so the first count stays at 1.
  rt.dispatchEvent({"other", {}, {}});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}
