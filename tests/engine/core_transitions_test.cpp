/*
 * Runs transitions on a rectangle and reads its values at chosen times. Values change on frames,
 * about 16.667 ms apart, while the end of a transition falls at its exact time between frames.
 * Tests that read a value midway therefore allow a margin or stop just after a frame, and those
 * that read the end expect exact numbers.
 */
#include <gtest/gtest.h>

#include "engine/display_types.h"
#include "engine/engine.h"

using engine::Engine;

TEST(Transitions, ValuesAtChosenTimesAndCompletionAtTheExactEnd) {
  Engine eng;
  auto r = eng.addRect(eng.stage(), 0, 0, 10, 10);
  r->alpha = 0;
  double completedAt = -1;
  eng.transition().to(r, {.values = {.x = 100, .alpha = 1}, .time = 1000, .onComplete = [&] {
                            completedAt = eng.now();
                          }});
  eng.advance(500.1);  // the frame at 500.01 ms applies the value
  EXPECT_NEAR(r->x, 50, 0.1);
  EXPECT_NEAR(r->alpha, 0.5, 0.001);
  eng.advance(500);
  EXPECT_DOUBLE_EQ(r->x, 100);
  EXPECT_DOUBLE_EQ(r->alpha, 1);
  // The end does not wait for a frame: the nearest one comes at 1000.02 ms, yet the callback sees
  // 1000.
  EXPECT_DOUBLE_EQ(completedAt, 1000);
}

TEST(Transitions, FromSetsValuesAtOnceAndReturnsToTheOriginal) {
  Engine eng;
  auto r = eng.addRect(eng.stage(), 0, 0, 10, 10);
  // The value held before the call, here the default alpha of 1, becomes the goal, and the given 0
  // is applied before any time passes.
  eng.transition().from(r, {.values = {.alpha = 0}, .time = 300});
  EXPECT_DOUBLE_EQ(r->alpha, 0);
  eng.advance(300);
  EXPECT_DOUBLE_EQ(r->alpha, 1);
}

TEST(Transitions, DelayHoldsTheStartValue) {
  Engine eng;
  auto r = eng.addRect(eng.stage(), 0, 0, 10, 10);
  eng.transition().to(r, {.values = {.y = 10}, .time = 100, .delay = 100});
  eng.advance(99);
  EXPECT_DOUBLE_EQ(r->y, 0);
  // Together with the first 99 ms this makes 200: 100 of delay and 100 of movement.
  eng.advance(101);
  EXPECT_DOUBLE_EQ(r->y, 10);
}

TEST(Transitions, RemovedObjectEndsWithoutEffectAndWithoutCallback) {
  Engine eng;
  auto r = eng.addRect(eng.stage(), 0, 0, 10, 10);
  bool called = false;
  eng.transition().to(r, {.values = {.x = 100}, .time = 200, .onComplete = [&] { called = true; }});
  eng.advance(100);
  double xAtRemoval = r->x;
  // The test still holds the rectangle, so its x can be read afterwards. Being off the stage is
  // enough to end the transition.
  r->removeSelf();
  eng.advance(200);
  EXPECT_FALSE(called);
  EXPECT_DOUBLE_EQ(r->x, xAtRemoval);
  EXPECT_EQ(eng.transition().runningCount(), 0u);
}

TEST(Transitions, CancelStopsBeforeTheEndAndChainedFadesRunBackToBack) {
  Engine eng;
  auto r = eng.addRect(eng.stage(), 0, 0, 10, 10);
  auto h = eng.transition().to(r, {.values = {.x = 100}, .time = 200});
  eng.advance(50);
  EXPECT_TRUE(eng.transition().cancel(h));
  double x = r->x;
  // Longer than the 150 ms that were left, so a transition still running would have reached 100 by
  // now.
  eng.advance(300);
  EXPECT_DOUBLE_EQ(r->x, x);

  // A blink: each completed fade starts the next at once.
  int fades = 0;
  // Needs a named std::function so that its body can refer to itself. Each fade ends with alpha
  // back at 1, which the next one again takes as its goal.
  std::function<void()> blink = [&] {
    fades++;
    eng.transition().from(r, {.values = {.alpha = 0}, .time = 300, .onComplete = blink});
  };
  blink();
  eng.advance(1000);
  // The fifth would start at 1200 ms, beyond the 1000 that have passed.
  EXPECT_EQ(fades, 4);  // started at 0, 300, 600, 900
}
