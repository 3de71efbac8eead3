/*
 * Drives the clocks, interruptions, channel pausing and device input by hand, with no real time
 * passing: a test queues work or reports an event, moves the clock by a chosen amount and compares
 * what ran. Two clocks share one timeline, and holding the game clock leaves the app clock
 * running. An app event such as a lost focus is posted to runtime listeners and pauses the playing
 * channels, but holds no clock. Device reports are filtered against the state already held before
 * listeners hear of them, so the order of downs, ups and connects matters in the input tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/call_log.h"
#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/native_services.h"
#include "tests/support/engine_options.h"

using engine::AppEvent;
using engine::Engine;

// The app clock and the game clock on their own: the game's work holds while frozen and goes
// on from where it stood; the app's work always runs, and first at a shared instant.
TEST(AppClock, FrozenGameWorkWaitsAndAppWorkRunsFirstAtTheSameInstant) {
  engine::AppClock clock;
  std::vector<std::string> order;
  // Queued before the app's work for the same instant and still expected to run after it, so the
  // order cannot come from the order of queuing.
  clock.game().at(1000, [&] { order.push_back("game@" + std::to_string(clock.now())); });
  clock.app().at(1000, [&] { order.push_back("app@" + std::to_string(clock.gameNow())); });
  clock.runUntil(1000);
  EXPECT_EQ(order, (std::vector<std::string>{"app@1000", "game@1000"}));

  clock.game().at(2000, [&] { order.push_back("game2@" + std::to_string(clock.now())); });
  clock.runUntil(1500);
  clock.setFrozen(true);
  clock.app().at(3000, [&] { order.push_back("app2@" + std::to_string(clock.gameNow())); });
  clock.runUntil(60000);
  EXPECT_EQ(clock.gameNow(), 1500);  // stood still for 58.5 s
  EXPECT_EQ(order.back(), "app2@1500");
  clock.setFrozen(false);
  // The game clock stood at 1500 with work due at 2000. After the thaw at app time 60000 the
  // remaining 500 are counted from there, which gives 60500 and not the original 2000.
  EXPECT_EQ(clock.nextDue(), 60500);  // 500 us of game time were still to go
  clock.runUntil(60500);
  EXPECT_EQ(order.back(), "game2@60500");
  EXPECT_EQ(clock.gameNow(), 2000);
}

TEST(EnginePause, WhileHeldTheGameClockTimersFramesAndTransitionsStand) {
  Engine eng(test_support::contentOptions());
  int fired = 0, appFired = 0;
  // Both timers ask for 500 ms and have used 250 when the hold begins. The app timer finishes
  // during the held minute; the game timer needs another 250 ms of game time after it.
  eng.timer().after(500, [&] { ++fired; });
  eng.appTimer().after(500, [&] { ++appFired; });
  auto rect = eng.addRect(eng.stage(), 0, 0, 10, 10);
  eng.transition().to(rect, {.values = {.x = 100}, .time = 1000});
  eng.advance(250);
  // Frame count and position are noted just before the hold, so that a single frame drawn or a
  // single transition step during it would show as a difference.
  int64_t frames = eng.frameCount();
  double x = rect->x;

  eng.setPaused(true);
  EXPECT_TRUE(eng.paused());
  eng.advance(60000);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(appFired, 1);
  EXPECT_EQ(eng.frameCount(), frames);
  EXPECT_EQ(rect->x, x);
  EXPECT_DOUBLE_EQ(eng.now(), 250);
  EXPECT_DOUBLE_EQ(eng.appNow(), 60250);

  eng.setPaused(false);
  eng.advance(250);
  EXPECT_EQ(fired, 1);
  EXPECT_DOUBLE_EQ(eng.now(), 500);
  // Half of the 1000 ms transition gives 50, but the value moves only on frames. The last frame
  // before 500 ms falls at 29 x 16.667 = 483.3 ms, where x is about 48.3, hence the tolerance of
  // 2.
  EXPECT_NEAR(rect->x, 50, 2);
}

// An interruption is posted for the game to act on, but stops no clock by itself: the game
// decides what pauses. Out of sight counts as long as any reason for it lasts.
TEST(EnginePause, InterruptionsArePostedAndTheClockRunsOn) {
  Engine eng(test_support::contentOptions());
  std::vector<std::string> posted;
  eng.runtime().addEventListener("appState", [&](const engine::RuntimeEvent& e) {
    // The sign records whether the engine counted itself as interrupted when it posted the event,
    // so the list checks the state carried by the event as well as its name.
    posted.push_back(e.text("event") + (e.number("interrupted") ? "+" : "-"));
  });
  struct Case {
    AppEvent start, end;
  };
  for (Case c :
       {Case{AppEvent::FocusLost, AppEvent::FocusGained}, Case{AppEvent::Hidden, AppEvent::Shown},
        Case{AppEvent::Background, AppEvent::Foreground}}) {
    // Taken anew for each pair, because the game clock keeps the 1000 ms that the previous pair
    // added.
    double before = eng.now();
    eng.reportApp(c.start);
    eng.advance(1000);
    EXPECT_DOUBLE_EQ(eng.now(), before + 1000);
    EXPECT_TRUE(eng.interrupted());
    EXPECT_FALSE(eng.paused());
    eng.reportApp(c.end);
    EXPECT_FALSE(eng.interrupted());
  }
  eng.reportApp(AppEvent::ClockGap);  // over at once, posted all the same
  EXPECT_FALSE(eng.interrupted());
  EXPECT_EQ(posted, (std::vector<std::string>{"focusLost+", "focusGained-", "hidden+", "shown-",
                                              "background+", "foreground-", "clockGap+"}));

  // Overlapping: minimised while unfocused; a repeat posts nothing.
  posted.clear();
  // Five reports follow and four are posted: the second FocusGained changes nothing. After the
  // first one the engine is still interrupted, because being hidden is a separate reason that
  // lasts until Shown.
  eng.reportApp(AppEvent::FocusLost);
  eng.reportApp(AppEvent::Hidden);
  EXPECT_TRUE(eng.hidden());
  eng.reportApp(AppEvent::FocusGained);
  eng.reportApp(AppEvent::FocusGained);
  EXPECT_TRUE(eng.hidden());
  EXPECT_TRUE(eng.interrupted());
  eng.reportApp(AppEvent::Shown);
  EXPECT_FALSE(eng.hidden());
  EXPECT_EQ(posted.size(), 4u);

  // The game's own hold is the one that stops the clock.
  eng.setPaused(true);
  // Losing and regaining focus inside the game's hold must not release it; only setPaused(false)
  // does.
  eng.reportApp(AppEvent::FocusLost);
  eng.reportApp(AppEvent::FocusGained);
  EXPECT_TRUE(eng.paused());
  eng.setPaused(false);
  EXPECT_FALSE(eng.paused());
}

TEST(EnginePause, PlayingChannelsPauseAndGoOnWhereTheyWereWithoutGameRequests) {
  Engine eng(test_support::contentOptions(QUARROX_TEST_ASSETS));
  auto& audio = eng.audio();
  auto music = audio.loadStream("sound/bgm1.wav");
  auto click = audio.loadSound("sound/fire.wav");
  ASSERT_TRUE(music && click);
  // Three channels in two conditions: 1 and 4 are playing when the interruption comes, 5 is
  // already paused. Resuming must tell them apart, so the game's pause has to be remembered
  // separately from the one the interruption causes.
  audio.play(music, 1, -1);
  audio.play(click, 4);
  audio.play(click, 5);
  audio.pause(5);  // the game's own pause stays
  eng.advance(10);
  audio.state(1);  // brings the channels up to the clock
  int64_t at = audio.mixer().position(1);
  // Counted after the game's own requests and compared at the end, so an entry added to the call
  // log by the interruption's pausing or resuming would fail the test.
  size_t calls = eng.calls().all().size();

  eng.reportApp(AppEvent::Background);
  eng.advance(5000);
  EXPECT_EQ(audio.state(1), engine::ChannelState::Paused);
  EXPECT_EQ(audio.state(4), engine::ChannelState::Paused);
  // The state is asked for first, which brings the mixer up to the clock; otherwise an unchanged
  // position could simply mean that the 5000 ms had not been applied yet.
  EXPECT_EQ(audio.mixer().position(1), at);
  eng.reportApp(AppEvent::Foreground);
  EXPECT_EQ(audio.state(1), engine::ChannelState::Playing);
  EXPECT_EQ(audio.state(4), engine::ChannelState::Playing);
  EXPECT_EQ(audio.state(5), engine::ChannelState::Paused);
  // No time passes between Foreground and this check, so the position must equal the noted one
  // exactly: resuming neither skips ahead by the 5000 ms nor starts over.
  EXPECT_EQ(audio.mixer().position(1), at);
  EXPECT_EQ(eng.calls().all().size(), calls);
}

TEST(DeviceInput, RepeatsAndStrayUpsAreDroppedAndADisconnectLetsGoOfThePad) {
  Engine eng(test_support::contentOptions());
  auto& dev = eng.devices();
  std::vector<std::string> seen;
  dev.addListener([&](const engine::DeviceEvent& e) {
    using K = engine::DeviceEvent::Kind;
    switch (e.kind) {
      case K::Key:
        seen.push_back(std::string(engine::keyName(e.key)) + (e.down ? "v" : "^"));
        break;
      case K::PadButton:
        seen.push_back(std::string(engine::padButtonName(e.button)) + (e.down ? "v" : "^"));
        break;
      case K::PadAxis:
        seen.push_back("x" + std::to_string(e.value));
        break;
      case K::PadConnected:
        seen.push_back("connected");
        break;
      case K::PadDisconnected:
        seen.push_back("disconnected");
        break;
      case K::Typed:
        seen.push_back(std::string("'") + e.typed + "'");
        break;
    }
    return false;
  });
  dev.key(engine::Key::Space, true);
  // A second down without an up between them is a repeat and reaches no listener. The up of Up
  // below is dropped for the opposite reason: that key was never down.
  dev.key(engine::Key::Space, true);
  dev.key(engine::Key::Space, false);
  dev.key(engine::Key::Up, false);
  dev.padButton(engine::PadButton::A, true);  // no pad yet: nothing
  dev.padConnected(true);
  dev.padButton(engine::PadButton::A, true);
  // Out of range on purpose: the listener gets -1, which std::to_string prints as "-1.000000".
  dev.padAxis(-2);
  // A disconnect first reports the held button as up and the axis as back at 0, then the
  // disconnect itself, so a listener that tracks held controls is not left with one stuck.
  dev.padConnected(false);
  dev.typed("b\xc3\xa9\n7");  // only printable ASCII comes through, one character at a time
  EXPECT_EQ(seen, (std::vector<std::string>{"spacev", "space^", "connected", "av", "x-1.000000",
                                            "a^", "x0.000000", "disconnected", "'b'", "'7'"}));
  EXPECT_FALSE(dev.padButtonDown(engine::PadButton::A));
}

TEST(DeviceInput, F11TogglesFullscreenAndEscapeGoesToAnOpenAlertFirst) {
  Engine eng(test_support::contentOptions());
  int escapes = 0;
  eng.devices().addListener([&](const engine::DeviceEvent& e) {
    if (e.kind == engine::DeviceEvent::Kind::Key && e.key == engine::Key::Escape && e.down)
      ++escapes;
    return false;
  });
  eng.devices().key(engine::Key::F11, true);
  EXPECT_TRUE(eng.fullscreen());
  // The up is needed before the next press: without it the second down would count as a repeat and
  // fullscreen would stay on.
  eng.devices().key(engine::Key::F11, false);
  eng.devices().key(engine::Key::F11, true);
  EXPECT_FALSE(eng.fullscreen());
  EXPECT_EQ(eng.calls().named("fullscreen").size(), 2u);

  bool cancelled = false;
  eng.native().showAlert("Leave?", "", {"Yes", "No"},
                         [&](const engine::AlertEvent& e) { cancelled = e.action == "cancelled"; });
  // The open alert takes this press and is cancelled by it, so the listener's count stays at 0.
  // The release and the new press below then reach the listener, since no alert is open any more.
  eng.devices().key(engine::Key::Escape, true);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(escapes, 0);
  eng.devices().key(engine::Key::Escape, false);
  eng.devices().key(engine::Key::Escape, true);
  EXPECT_EQ(escapes, 1);
}

TEST(DeviceInput, EveryNamedKeyAndPadButtonComesBackFromItsName) {
  int named = 0;
  for (int code = 0; code <= static_cast<int>(engine::Key::MouseRight); ++code) {
    const auto key = static_cast<engine::Key>(code);
    const std::string name = engine::keyName(key);
    // Codes without a name are allowed and skipped, as an empty string could not lead back to one
    // key.
    if (name.empty()) {
      continue;
    }
    // Counted so that the loop cannot pass by skipping: if keyName returned nothing for most
    // codes, the round trip alone would still succeed.
    ++named;
    EXPECT_EQ(engine::keyByName(name), key) << name;
  }
  EXPECT_GT(named, 100);  // letters, digits, the function keys, the keypad, the modifiers
  EXPECT_EQ(engine::keyByName("enter"), engine::Key::Return);
  EXPECT_EQ(engine::keyByName("Left Shift"), std::nullopt);  // names are lower case
  // Unlike the keys, no button is skipped: each code up to RightStick needs a name of its own that
  // leads back to it.
  for (int b = 0; b <= static_cast<int>(engine::PadButton::RightStick); ++b) {
    const auto button = static_cast<engine::PadButton>(b);
    EXPECT_EQ(engine::padButtonByName(engine::padButtonName(button)), button);
  }
}
