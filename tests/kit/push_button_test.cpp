#include "kit/push_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/engine_options.h"

namespace kit {
namespace {

using engine::TouchEvent;
using engine::TouchPhase;

// The thrust and fire buttons as the game places them: 70 x 70 at (370, 280) and (440, 280).
class PushButtonTest : public ::testing::Test {
 protected:
  std::shared_ptr<PushButton> make(const std::string& name, double x) {
    return newPushButton(
        eng, eng.stage(),
        {.upImage = "images/interface/buttonA.png",
         .downImage = "images/interface/buttonAOver.png",
         .x = x,
         .y = 280,
         .alpha = 0.3,
         .onPress =
             [this, name](const TouchEvent& e) {
               log.push_back(name + " press " + e.phaseName() + " " + std::to_string(e.time));
               return true;
             },
         .onRelease =
             [this, name](const TouchEvent& e) {
               log.push_back(name + " release " + e.phaseName());
               return true;
             }});
  }

  engine::Engine eng{test_support::contentOptions()};
  std::vector<std::string> log;
};

TEST_F(PushButtonTest, ReleaseInsideOrOutsideCallsTheReleaseCallback) {
  auto thrust = make("thrust", 370);
  EXPECT_DOUBLE_EQ(thrust->alpha, 0.3);
  struct Case {
    TouchPhase end;
    double x, y;
  };
  const Case cases[] = {
      {TouchPhase::Ended, 380, 290},  // inside
      {TouchPhase::Ended, 200, 100},  // lifted far away
      {TouchPhase::Cancelled, 60, 280},
  };
  for (const Case& c : cases) {
    log.clear();
    eng.advance(100);
    eng.touch(TouchPhase::Began, 5, 370, 280);
    EXPECT_TRUE(thrust->pressed());
    eng.touch(TouchPhase::Moved, 5, c.x, c.y);
    eng.touch(c.end, 5, c.x, c.y);
    EXPECT_FALSE(thrust->pressed());
    EXPECT_FALSE(thrust->held());
    ASSERT_EQ(log.size(), 2u) << c.x;
    EXPECT_EQ(log[0], "thrust press began " + std::to_string(eng.now()));
    EXPECT_EQ(log[1], std::string("thrust release ") + engine::phaseName(c.end));
  }
}

TEST_F(PushButtonTest, PressedImageOnlyWhileInsideTheSquareEdgesIncluded) {
  auto thrust = make("thrust", 370);
  eng.touch(TouchPhase::Began, 1, 335, 245);  // the top-left corner itself
  EXPECT_TRUE(thrust->pressed());
  struct Case {
    double x, y;
    bool pressed;
  };
  const Case cases[] = {{405, 315, true}, {405.01, 280, false}, {370, 244.99, false},
                        {335, 280, true}, {300, 280, false},    {370, 280, true}};
  for (const Case& c : cases) {
    eng.touch(TouchPhase::Moved, 1, c.x, c.y);
    EXPECT_EQ(thrust->pressed(), c.pressed) << c.x << "," << c.y;
  }
  EXPECT_EQ(log.size(), 1u) << "moving calls nothing";
}

TEST_F(PushButtonTest, TouchBeginningOutsideDoesNothing) {
  auto thrust = make("thrust", 370);
  eng.touch(TouchPhase::Began, 1, 405.5, 280);
  eng.touch(TouchPhase::Moved, 1, 370, 280);
  eng.touch(TouchPhase::Ended, 1, 370, 280);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(thrust->pressed());
}

TEST_F(PushButtonTest, SecondFingerOnAnotherButtonDoesNotDisturbTheFirst) {
  auto thrust = make("thrust", 370);
  auto fire = make("fire", 440);
  eng.touch(TouchPhase::Began, 1, 370, 280);
  eng.touch(TouchPhase::Began, 2, 440, 280);
  eng.touch(TouchPhase::Moved, 2, 372, 280);  // over the thrust button
  eng.touch(TouchPhase::Ended, 2, 372, 280);
  EXPECT_TRUE(thrust->pressed());
  EXPECT_TRUE(thrust->held());
  EXPECT_FALSE(fire->pressed());
  eng.touch(TouchPhase::Ended, 1, 370, 280);
  std::vector<std::string> names;
  for (auto& l : log) names.push_back(l.substr(0, l.find(' ', l.find(' ') + 1)));
  EXPECT_EQ(names, (std::vector<std::string>{"thrust press", "fire press", "fire release",
                                             "thrust release"}));
}

// The button is drawn pressed while any of its holders lies on it: lifting one of two fingers,
// or sliding one off, leaves it pressed while the other still holds it.
TEST_F(PushButtonTest, ASecondFingerOnAHeldButtonPressesAndReleasesItToo) {
  auto fire = make("fire", 440);
  eng.touch(TouchPhase::Began, 1, 440, 280);
  eng.advance(700);
  eng.touch(TouchPhase::Began, 2, 450, 290);
  EXPECT_TRUE(fire->pressed());
  eng.touch(TouchPhase::Moved, 2, 300, 290);  // slid off, but the first finger still holds it
  EXPECT_TRUE(fire->pressed());
  eng.touch(TouchPhase::Moved, 2, 445, 285);
  eng.touch(TouchPhase::Ended, 1, 441, 281);  // the first finger up: its own release
  EXPECT_TRUE(fire->pressed()) << "the second finger still holds it";
  EXPECT_TRUE(fire->held());
  eng.touch(TouchPhase::Moved, 2, 300, 290);
  EXPECT_FALSE(fire->pressed());              // its only holder is off it
  eng.touch(TouchPhase::Ended, 2, 300, 290);  // lifted off the button
  EXPECT_FALSE(fire->held());
  EXPECT_FALSE(fire->pressed());
  EXPECT_EQ(log, (std::vector<std::string>{"fire press began " + std::to_string(0.0),
                                           "fire press began " + std::to_string(700.0),
                                           "fire release ended", "fire release ended"}));
}

// A key presses the button as a touch of its own at its centre, as the game's keys and pad
// buttons do: a finger lifted while the key holds leaves it pressed, and the other way round.
TEST_F(PushButtonTest, AKeyAndAFingerHoldItTogether) {
  auto thrust = make("thrust", 370);
  constexpr int64_t kKey = -3;
  for (bool fingerFirst : {true, false}) {
    SCOPED_TRACE(fingerFirst ? "finger lifted first" : "key lifted first");
    eng.touch(TouchPhase::Began, 1, 370, 280);
    eng.input().pressCentre(*thrust, kKey, true);
    if (fingerFirst)
      eng.touch(TouchPhase::Ended, 1, 370, 280);
    else
      eng.input().pressCentre(*thrust, kKey, false);
    EXPECT_TRUE(thrust->pressed());
    EXPECT_TRUE(thrust->held());
    if (fingerFirst)
      eng.input().pressCentre(*thrust, kKey, false);
    else
      eng.touch(TouchPhase::Ended, 1, 370, 280);
    EXPECT_FALSE(thrust->pressed());
    EXPECT_FALSE(thrust->held());
  }
}

TEST_F(PushButtonTest, ReleaseCallbackMayRemoveTheButton) {
  std::shared_ptr<PushButton> b;
  b = newPushButton(eng, eng.stage(), {.x = 100, .y = 100, .onRelease = [&](const TouchEvent&) {
                                         b->removeSelf();
                                         return true;
                                       }});
  eng.touch(TouchPhase::Began, 1, 100, 100);
  eng.touch(TouchPhase::Ended, 1, 100, 100);
  EXPECT_FALSE(b->alive());
  eng.touch(TouchPhase::Began, 1, 100, 100);  // nothing left to press
  eng.touch(TouchPhase::Ended, 1, 100, 100);
}

}  // namespace
}  // namespace kit
