/*
 * Drives a horizontal slider with simulated touches and checks what it reports and where its knob
 * stands. Touches enter through the engine, the slider answers with a "myHorizSnapEvent" on the
 * runtime, and the fixture's listener stores each of these in a list that the tests read from the
 * back. The tests cover the percent rule, the release, and which finger steers when several are
 * down. Touch ids tell the fingers apart, so a test must begin a touch before it moves or ends it
 * under the same id.
 */
#include "kit/slide_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "kit/push_button.h"
#include "tests/support/engine_options.h"

namespace kit {
namespace {

using engine::RuntimeEvent;
using engine::TouchPhase;

// The steering slider as the game builds it: centre (60, 280), 100 x 50, dead zone 30.
class SlideControlTest : public ::testing::Test {
 protected:
  // The listener is in place before a test sends its first touch, so the list holds every event
  // from the start and its size can be compared exactly.
  SlideControlTest() {
    layer = eng.addGroup(eng.stage());
    slider = newSlideControl(eng, *layer, {.x = 60, .y = 280});
    eng.runtime().addEventListener("myHorizSnapEvent",
                                   [this](const RuntimeEvent& e) { events.push_back(e); });
  }
  // Needs at least one stored event, since back() on an empty vector is undefined. The reference
  // holds only until the next event is stored, which may move the vector's contents.
  const RuntimeEvent& last() { return events.back(); }

  // Declared first because members are built in this order and destroyed in reverse: the engine
  // exists before the constructor body uses it and outlives the layer and slider pointers.
  engine::Engine eng{test_support::contentOptions()};
  std::shared_ptr<engine::Group> layer;
  std::shared_ptr<SlideControl> slider;
  std::vector<RuntimeEvent> events;
};

TEST_F(SlideControlTest, PercentRuleAndKnobAtThePointsThatMatter) {
  struct Case {
    double d;
    int percent;
    const char* state;
    const char* direction;
    double knob;
  };
  // The percent is the distance beyond the dead zone's half width of 15, over the remaining 35,
  // rounded: 16 gives 1/35, so 3, and 49.8 gives 34.8/35, so 99, while 49.9 rounds to 100. At
  // exactly 15 the state is still off. The direction follows the sign even inside the dead zone,
  // with 0 counting as left. The knob stops at 43 although the percent grows up to 50.
  const Case cases[] = {
      {0, 0, "off", "left", 0},         {14.9, 0, "off", "right", 14.9},
      {15, 0, "off", "right", 15},      {-15, 0, "off", "left", -15},
      {16, 3, "on", "right", 16},       {32.5, 50, "on", "right", 32.5},
      {-32.5, 50, "on", "left", -32.5}, {40, 71, "on", "right", 40},
      {43, 80, "on", "right", 43},      {49.8, 99, "on", "right", 43},
      {49.9, 100, "on", "right", 43},   {50, 100, "on", "right", 43},
      {80, 100, "on", "right", 43},     {-80, 100, "on", "left", -43},
  };
  eng.touch(TouchPhase::Began, 1, 60, 280);
  for (const Case& c : cases) {
    eng.touch(TouchPhase::Moved, 1, 60 + c.d, 300);  // off the frame vertically too
    EXPECT_EQ(last().number("percent"), c.percent) << c.d;
    EXPECT_EQ(last().text("state"), c.state) << c.d;
    EXPECT_EQ(last().text("direction"), c.direction) << c.d;
    // vx is the finger's raw offset, not the knob's: at 80 it stays 80 while the knob stands at
    // 43.
    EXPECT_DOUBLE_EQ(last().number("vx"), c.d);
    EXPECT_EQ(last().text("phase"), "moved");
    EXPECT_DOUBLE_EQ(slider->knobOffset(), c.knob) << c.d;
  }
  // The extra one is the event from the touch's beginning, before the loop.
  EXPECT_EQ(events.size(), std::size(cases) + 1) << "one event for every touch event";
}

TEST_F(SlideControlTest, KnobJumpsToTheFingerWhenTheTouchBegins) {
  eng.touch(TouchPhase::Began, 1, 60 - 20, 280);
  EXPECT_DOUBLE_EQ(slider->knobOffset(), -20);
  EXPECT_EQ(last().text("phase"), "began");
  // (20 - 15) / 35 is 14.3 percent, rounded to 14.
  EXPECT_EQ(last().number("percent"), 14);
}

TEST_F(SlideControlTest, EndAndCancelCentreEverything) {
  for (TouchPhase end : {TouchPhase::Ended, TouchPhase::Cancelled}) {
    eng.touch(TouchPhase::Began, 3, 100, 280);
    // Lifted beyond the frame's right edge at 110, so the reset must not depend on where the
    // finger leaves.
    eng.touch(end, 3, 130, 250);
    const RuntimeEvent& e = last();
    EXPECT_EQ(e.number("percent"), 0);
    EXPECT_EQ(e.text("state"), "off");
    EXPECT_EQ(e.text("direction"), "center");
    EXPECT_EQ(e.text("phase"), engine::phaseName(end));
    for (const char* k : {"vx", "vy", "nx", "ny"}) EXPECT_EQ(e.number(k, -1), 0) << k;
    EXPECT_DOUBLE_EQ(slider->knobOffset(), 0);
    EXPECT_FALSE(slider->touchId());
  }
}

TEST_F(SlideControlTest, TouchBeginningOffTheFrameIsNotTaken) {
  // The right edge is at 60 + 50 = 110, so this begins one unit outside. Moving to the centre
  // afterwards does not take the control, because only a beginning on the frame does.
  eng.touch(TouchPhase::Began, 1, 60 + 51, 280);
  eng.touch(TouchPhase::Moved, 1, 60, 280);
  eng.touch(TouchPhase::Ended, 1, 60, 280);
  EXPECT_TRUE(events.empty());
}

TEST_F(SlideControlTest, KeepsItsTouchWhileOtherFingersWorkTheButtons) {
  int presses = 0, releases = 0;
  // The callbacks return the incremented count, which is never zero here, so a call is counted and
  // answered in one step.
  auto thrust = newPushButton(eng, *layer,
                              {.x = 370,
                               .y = 280,
                               .onPress = [&](const engine::TouchEvent&) { return ++presses; },
                               .onRelease = [&](const engine::TouchEvent&) { return ++releases; }});
  eng.touch(TouchPhase::Began, 1, 60 + 32.5, 280);
  eng.touch(TouchPhase::Began, 2, 370, 280);
  eng.touch(TouchPhase::Moved, 2, 380, 290);
  ASSERT_EQ(events.size(), 1u) << "only the slider's own finger moves it";
  EXPECT_EQ(last().number("percent"), 50);

  eng.touch(TouchPhase::Moved, 1, 380, 280);  // slides over the thrust button: still steers
  EXPECT_EQ(last().number("percent"), 100);
  EXPECT_EQ(last().text("direction"), "right");
  // The second finger is what holds the button. The counts at the end show that the slider's
  // finger, passing over it and lifting there, neither pressed nor released it.
  EXPECT_TRUE(thrust->pressed());
  eng.touch(TouchPhase::Ended, 2, 380, 290);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(events.size(), 2u);
  eng.touch(TouchPhase::Ended, 1, 380, 280);
  EXPECT_EQ(last().text("direction"), "center");
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
}

TEST_F(SlideControlTest, ALaterFingerOnTheFrameTakesTheControl) {
  // Exactly on the edge at 110, which still counts as on the frame.
  eng.touch(TouchPhase::Began, 1, 60 + 50, 280);  // full right
  eng.touch(TouchPhase::Began, 2, 60 - 32.5, 280);
  EXPECT_EQ(slider->touchId(), 2);
  EXPECT_EQ(last().number("percent"), 50);
  EXPECT_EQ(last().text("direction"), "left");
  EXPECT_DOUBLE_EQ(slider->knobOffset(), -32.5);
  // The first finger steers no more, not even when it is lifted.
  size_t before = events.size();
  eng.touch(TouchPhase::Moved, 1, 60 + 20, 280);
  eng.touch(TouchPhase::Ended, 1, 60 + 20, 280);
  EXPECT_EQ(events.size(), before);
  EXPECT_DOUBLE_EQ(slider->knobOffset(), -32.5);
  // Once it steers, the finger may leave the frame: 80 is past the edge and gives a full 100
  // percent.
  eng.touch(TouchPhase::Moved, 2, 60 + 80, 280);
  EXPECT_EQ(last().number("percent"), 100);
  EXPECT_EQ(last().text("direction"), "right");
  eng.touch(TouchPhase::Ended, 2, 60 + 80, 280);
  EXPECT_EQ(last().text("direction"), "center");
  EXPECT_FALSE(slider->touchId());
}

TEST_F(SlideControlTest, WhenTheNewestFingerLiftsTheControlGoesBackToTheFingerStillOnIt) {
  eng.touch(TouchPhase::Began, 1, 60 + 32.5, 280);
  eng.touch(TouchPhase::Moved, 1, 60 + 40, 280);
  // A brief tap of a second finger, while the first one moves on unseen.
  eng.touch(TouchPhase::Began, 2, 60 - 50, 280);
  EXPECT_EQ(last().text("direction"), "left");
  // Sends no event of its own, but the position must be remembered: the hand-back below reports
  // 49.9, not the 40 where this finger was when it lost the control.
  eng.touch(TouchPhase::Moved, 1, 60 + 49.9, 280);
  eng.touch(TouchPhase::Ended, 2, 60 - 50, 280);
  EXPECT_EQ(slider->touchId(), 1);
  // The hand-back is reported as a move of the remaining finger, not as the end of the lifted one,
  // so a listener goes on steering without passing through the centre.
  EXPECT_EQ(last().text("phase"), "moved");
  EXPECT_EQ(last().text("direction"), "right");
  EXPECT_EQ(last().number("percent"), 100) << "where the first finger is now";
  EXPECT_DOUBLE_EQ(last().number("vx"), 49.9);
  EXPECT_DOUBLE_EQ(slider->knobOffset(), 43);
  // The first finger steers again, and its lift centres the control.
  eng.touch(TouchPhase::Moved, 1, 60 + 32.5, 280);
  EXPECT_EQ(last().number("percent"), 50);
  EXPECT_DOUBLE_EQ(slider->knobOffset(), 32.5);
  eng.touch(TouchPhase::Ended, 1, 60 + 32.5, 280);
  EXPECT_EQ(last().text("direction"), "center");
  EXPECT_FALSE(slider->touchId());
  EXPECT_DOUBLE_EQ(slider->knobOffset(), 0);

  // Three fingers: each lift of the steering one goes back to the newest one left; a lift of
  // one that does not steer changes nothing.
  eng.touch(TouchPhase::Began, 1, 60 - 20, 280);
  eng.touch(TouchPhase::Began, 2, 60 + 20, 280);
  eng.touch(TouchPhase::Began, 3, 60 - 40, 280);
  eng.touch(TouchPhase::Cancelled, 3, 60 - 40, 280);
  EXPECT_EQ(slider->touchId(), 2);
  EXPECT_DOUBLE_EQ(last().number("vx"), 20);
  size_t before = events.size();
  // The waiting finger must also be forgotten here, or the lift of finger 2 below would hand the
  // control back to a finger that is gone instead of centring.
  eng.touch(TouchPhase::Ended, 1, 60 - 20, 280);
  EXPECT_EQ(events.size(), before);
  EXPECT_EQ(slider->touchId(), 2);
  eng.touch(TouchPhase::Ended, 2, 60 + 20, 280);
  EXPECT_EQ(last().text("direction"), "center");
  EXPECT_FALSE(slider->touchId());
}

TEST_F(SlideControlTest, ArtImagesTakeThePlacesOfTheBoxes) {
  auto styled = newSlideControl(
      eng, *layer, {.x = 200, .y = 100, .frameImage = "frame.png", .knobImage = "knob.png"});
  // The frame is the first child and the knob the second; the checks below rely on that order.
  auto& kids = styled->children();
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_DOUBLE_EQ(kids[0]->width(), 100);
  EXPECT_DOUBLE_EQ(kids[0]->height(), 50);
  EXPECT_DOUBLE_EQ(kids[1]->width(), 10);
  EXPECT_DOUBLE_EQ(kids[1]->height(), 48);
  eng.touch(TouchPhase::Began, 4, 200 + 25, 100);
  // The child's x is relative to the slider's centre, so a touch at 225 gives 25, which is below
  // the knob's limit of 43.
  EXPECT_DOUBLE_EQ(kids[1]->x, 25) << "the knob image is the one that moves";
}

TEST_F(SlideControlTest, ListenerMayRemoveTheSlider) {
  eng.runtime().addEventListener("myHorizSnapEvent",
                                 [this](const RuntimeEvent&) { slider->removeSelf(); });
  // The slider is removed while its own first event is being delivered. The move and the lift that
  // follow must find nothing to steer, so the list stays at one event.
  eng.touch(TouchPhase::Began, 1, 60, 280);
  eng.touch(TouchPhase::Moved, 1, 70, 280);
  eng.touch(TouchPhase::Ended, 1, 70, 280);
  EXPECT_FALSE(slider->alive());
  EXPECT_EQ(events.size(), 1u);
}

}  // namespace
}  // namespace kit
