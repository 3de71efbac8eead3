#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/pending_work.h"

using engine::Engine;

TEST(ScopedHandles, WorkEndsWhenItsOwnerGoesOutOfScopeIsResetOrIsGivenOther) {
  Engine eng;
  auto rect = eng.addRect(eng.stage(), 0, 0, 10, 10);
  int ticks = 0, frames = 0, events = 0;
  {
    engine::ScopedTimer timer = eng.timer().every(10, [&] { ticks++; });
    engine::ScopedTransition fade = eng.transition().to(rect, {.values = {.x = 100}, .time = 1000});
    engine::ScopedListener frame =
        eng.runtime().addEnterFrame([&](const engine::FrameEvent&) { frames++; });
    engine::ScopedListener named =
        eng.runtime().addEventListener("ping", [&](const engine::RuntimeEvent&) { events++; });
    eng.advance(50);
    eng.runtime().dispatchEvent({"ping", {}, {}});
    EXPECT_EQ(pendingWork(eng),
              (engine::PendingWork{
                  .timers = 1, .transitions = 1, .frameListeners = 1, .runtimeListeners = 1}));
  }
  EXPECT_EQ(pendingWork(eng), engine::PendingWork{});
  int ticksThen = ticks, framesThen = frames;
  double x = rect->x;
  eng.advance(200);
  eng.runtime().dispatchEvent({"ping", {}, {}});
  EXPECT_EQ(ticks, ticksThen);
  EXPECT_EQ(frames, framesThen);
  EXPECT_EQ(events, 1);
  EXPECT_DOUBLE_EQ(rect->x, x);

  // Reset, and a new timer given to the owner, end the one it held; a moved owner keeps it.
  int first = 0, second = 0;
  engine::ScopedTimer owner = eng.timer().after(10, [&] { first++; });
  owner = eng.timer().after(10, [&] { second++; });
  engine::ScopedTimer moved = std::move(owner);
  EXPECT_FALSE(owner);
  eng.advance(20);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  moved = eng.timer().after(10, [&] { first++; });
  moved.reset();
  eng.advance(20);
  EXPECT_EQ(first, 0);

  // Released work goes on unowned; a plain handle never cancels.
  {
    engine::ScopedTimer released = eng.timer().after(10, [&] { first++; });
    released.release();
    engine::TimerHandle plain = eng.timer().after(10, [&] { first++; });
  }
  eng.advance(20);
  EXPECT_EQ(first, 2);
}

TEST(ScopedHandles, OutlivingTheEngineIsHarmless) {
  engine::ScopedTimer timer;
  engine::ScopedTransition fade;
  engine::ScopedListener listener;
  {
    Engine eng;
    auto rect = eng.addRect(eng.stage(), 0, 0, 10, 10);
    timer = eng.timer().every(10, [] {});
    fade = eng.transition().to(rect, {.values = {.x = 100}, .time = 1000});
    listener = eng.runtime().addEnterFrame([](const engine::FrameEvent&) {});
  }
  EXPECT_FALSE(timer->cancel());
  EXPECT_FALSE(fade->cancel());
  EXPECT_FALSE(listener->cancel());
}

TEST(ScopedHandles, WorkOwnedByATimersOwnCallbackEndsCleanly) {
  // An object that owns its repeating timer and is held only by another timer's callback:
  // when that callback has run and is dropped, the object goes and takes its timer with it.
  Engine eng;
  struct Owner {
    engine::ScopedTimer tick;
  };
  auto owner = std::make_shared<Owner>();
  int ticks = 0;
  owner->tick = eng.timer().every(10, [&] { ticks++; });
  eng.timer().after(25, [held = owner] {});
  owner.reset();
  eng.advance(100);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(eng.timer().pendingCount(), 0u);
}
