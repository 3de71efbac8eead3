/*
 * Opens the instructions from the menu with a real tap, then checks what stands on the stage and
 * where each of the two buttons leads. The sound checks compare the exact list of requests logged
 * after a mark, so an extra, missing or reordered sound fails them too.
 */
#include <gtest/gtest.h>

#include "engine/display_types.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using engine::ChannelState;

class InstructionsTest : public ShellTest {
 protected:
  // A failed assertion here keeps the test body from running, so the tests can use the shown
  // instructions screen without a null check.
  void SetUp() override {
    ShellTest::SetUp();
    startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
    tap(g().flow.shown<game::MenuScreen>()->myButton);
    eng().advance(300);
    ASSERT_TRUE(instructionsUp());
  }
};

TEST_F(InstructionsTest, BuildsItsObjectsInOrder) {
  auto& s = *g().flow.shown<game::InstructionsScreen>();
  // Only top-level objects are listed, in stage order, so both buttons appear as the one closing
  // "group"; their number and places are checked further down.
  EXPECT_EQ(stageTop(),
            (std::vector<std::string>{"image:images/instruction-3d-dimmed2.png",
                                      "sprite:images/energyball.png", "sprite:images/meteor.png",
                                      "sprite:images/asteroidgrey.png",
                                      // a touch came last: no hints of keys or buttons
                                      "group"}));
  EXPECT_FALSE(s.background->fixedSize());
  EXPECT_EQ(s.background->x, 240);
  EXPECT_EQ(s.background->y, 160);
  struct SpriteAt {
    std::shared_ptr<engine::Sprite> sprite;
    double x, y, scale;
  };
  for (const auto& c : {SpriteAt{s.energyBall, 400, 60, 1.5}, SpriteAt{s.meteor, 110, 60, 1},
                        SpriteAt{s.large, 240, 80, 1}}) {
    SCOPED_TRACE(c.sprite->sheet().file);
    EXPECT_EQ(c.sprite->x, c.x);
    EXPECT_EQ(c.sprite->y, c.y);
    EXPECT_EQ(c.sprite->xScale, c.scale);
    EXPECT_EQ(c.sprite->yScale, c.scale);
    EXPECT_TRUE(c.sprite->isPlaying());
  }
  ASSERT_EQ(s.buttonGroup->numChildren(), 2u);
  EXPECT_EQ(s.myButton3->id(), "button_3");
  EXPECT_EQ(s.myButton3->x, 235);
  EXPECT_EQ(s.myButton3->y, 260);
  EXPECT_EQ(s.myButton4->id(), "button_4");
  EXPECT_EQ(s.myButton4->x, 296);
  EXPECT_EQ(s.myButton4->y, 288);
}

TEST_F(InstructionsTest, PlayBeepsTheThreeAndTheCountdownShowsItAtOnce) {
  size_t mark = callMark();
  // The touch is sent in two halves, since a whole tap could not show that the press alone makes
  // no sound.
  eng().touch(engine::TouchPhase::Began, 1, 235, 260);
  EXPECT_TRUE(soundCalls(mark).empty());  // acts on the release
  eng().touch(engine::TouchPhase::Ended, 1, 235, 260);
  EXPECT_EQ(soundCalls(mark), (std::vector<std::string>{"play 16 sound/beep.wav", "resume 1"}));
  EXPECT_FALSE(instructionsUp());
  ASSERT_TRUE(countdownUp());
  EXPECT_EQ(g().flow.shown<game::CountdownScreen>()->text->text(), "3");
  EXPECT_EQ(stageTop(), (std::vector<std::string>{"image:images/background1.png", "text:3"}));
}

TEST_F(InstructionsTest, HomeClicksAndGoesBackToTheMenuWithTheMusicGoingOn) {
  size_t mark = callMark();
  tap(g().flow.shown<game::InstructionsScreen>()->myButton4);
  // Channel 1 is still playing the menu music, so the new menu's request for bgm1 is refused and
  // the tune runs on instead of restarting.
  EXPECT_EQ(soundCalls(mark),
            (std::vector<std::string>{"play 4 sound/button.mp3", "play 1 sound/bgm1.wav refused"}));
  EXPECT_FALSE(instructionsUp());
  EXPECT_TRUE(menuUp());
  EXPECT_EQ(channel(1), ChannelState::Playing);
  EXPECT_EQ(stageTop().size(), 5u);  // only the new menu
}

}  // namespace
}  // namespace shell_test
