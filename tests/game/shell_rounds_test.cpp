#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace shell_test {
namespace {

// What each screen of the shell shows at its top level, in stacking order.
const std::vector<std::string> kMenu{"image:images/background-free.png",
                                     "image:images/namebrighter.png", "particles",
                                     "image:images/lite.png", "group"};
const std::vector<std::string> kInstructions{
    "image:images/instruction-3d-dimmed2.png", "sprite:images/energyball.png",
    "sprite:images/meteor.png", "sprite:images/asteroidgrey.png",
    // no key hints: these rounds are played by touch
    "group"};
const std::vector<std::string> kCountdown{"image:images/background1.png", "text:3"};
const std::vector<std::string> kGameOver{"image:images/gameoverback.png",
                                         "image:images/namebrighter.png",
                                         "image:images/lite.png",
                                         "particles",
                                         "image:images/gameover.png",
                                         "group",   // the buttons
                                         "group"};  // the score panel

// Everything the shell's screens make that the game scene does not make too.
const char* const kShellOnly[] = {"image:images/splash.png",
                                  "sprite:images/loader.png",
                                  "image:images/background-free.png",
                                  "image:images/namebrighter.png",
                                  "image:images/lite.png",
                                  "image:images/instruction-3d-dimmed2.png",
                                  "image:images/background1.png",
                                  "text:3",
                                  "text:2",
                                  "text:1",
                                  "text:Play!",
                                  "image:images/gameoverback.png",
                                  "image:images/gameover.png",
                                  "particles",
                                  "button:button_1",
                                  "button:PlayAudio",
                                  "button:button_3",
                                  "button:button_4",
                                  "button:button_5",
                                  "button:button_6",
                                  "button:button_7"};

TEST_F(ShellTest, NoObjectOfALeftScreenStaysAfterManyRounds) {
  startAtMenu();
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(stageTop(), kMenu);
    tap(g().flow.shown<game::MenuScreen>()->myButton);
    eng().advance(300);
    EXPECT_EQ(stageTop(), kInstructions);
    if (round == 1) {  // once back home from the instructions and on again
      tap(g().flow.shown<game::InstructionsScreen>()->myButton4);
      EXPECT_EQ(stageTop(), kMenu);
      eng().advance(300);
      tap(g().flow.shown<game::MenuScreen>()->myButton);
      EXPECT_EQ(stageTop(), kInstructions);
    }
    tap(g().flow.shown<game::InstructionsScreen>()->myButton3);
    EXPECT_EQ(stageTop(), kCountdown);

    // Two games in a row through play again, then home to the menu.
    for (int game = 0; game < 2; ++game) {
      eng().advance(3500);
      auto during = stageAll();
      for (const char* d : kShellOnly) EXPECT_EQ(during.count(d), 0u) << "in the game: " << d;
      eng().advance(1000);
      endGameToGameOver();
      EXPECT_EQ(stageTop(), kGameOver);
      eng().advance(round * 700.0);  // leave before, while and after the blink starts
      tap(game == 0 ? g().flow.shown<game::GameOverScreen>()->myButton5
                    : g().flow.shown<game::GameOverScreen>()->myButton6);
      auto between = stageAll();
      for (const char* d : kShellOnly) {
        if (std::string(d) == "image:images/background1.png") continue;  // the break's too
        EXPECT_EQ(between.count(d), 0u) << "in the break: " << d;
      }
      eng().advance(10000);
      if (game == 0) {
        EXPECT_EQ(stageTop(), kCountdown);
      }
    }
    ASSERT_TRUE(menuUp());
  }
  // Nothing of the shell runs on: only the three spawn timers and the frame remain active.
  EXPECT_EQ(stageTop(), kMenu);
}

}  // namespace
}  // namespace shell_test
