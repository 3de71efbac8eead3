/*
 * Builds small stages by hand and checks the verdict of app::checkScreens on them: an empty string
 * when the objects can belong to one screen, otherwise a message naming the clash. Each test gets
 * its own engine, so it begins with an empty stage and adds objects step by step, checking again
 * as the mix changes.
 */
#include "app/soak_screens.h"

#include <gtest/gtest.h>

#include "engine/display_types.h"
#include "engine/engine.h"

namespace {

class SoakScreens : public testing::Test {
 protected:
  // The 10 by 10 size is arbitrary, since these cases turn on file names and not on measurements.
  void image(engine::Group& parent, const std::string& file) { eng.addImage(parent, file, 10, 10); }
  std::string check() { return app::checkScreens(eng.stage()); }
  engine::Engine eng;
};

TEST_F(SoakScreens, OneScreenWithItsSharedImagesPasses) {
  EXPECT_EQ(check(), "");  // an empty stage
  image(eng.stage(), "images/gameoverback.png");
  image(eng.stage(), "images/namebrighter.png");
  // The buttons sit one level down, so a pass here also covers images nested in a group.
  auto buttons = eng.addGroup(eng.stage());
  image(*buttons, "images/button-up.png");
  image(*buttons, "images/home-button.png");
  image(*buttons, "images/exit-buttons.png");
  EXPECT_EQ(check(), "");
}

TEST_F(SoakScreens, TheCountdownIsKnownByItsBackdropAndItsText) {
  image(eng.stage(), "images/background1.png");
  EXPECT_EQ(check(), "");
  // The digit agrees with the backdrop already there, so adding it keeps the verdict empty.
  eng.addText(eng.stage(), "3", 240, 160, "space age", 60);
  EXPECT_EQ(check(), "");
  image(eng.stage(), "images/namebrighter.png");  // the menu's title left behind
  EXPECT_EQ(check(),
            "images/namebrighter.png of the main menu and the game-over screen left on "
            "the countdown");
}

TEST_F(SoakScreens, LeftoversOfAnotherScreenFail) {
  auto scene = eng.addGroup(eng.stage());
  image(*scene, "images/interface/background1.png");
  EXPECT_EQ(check(), "");
  auto old = eng.addImage(eng.stage(), "images/instruction-3d-dimmed2.png", 10, 10);
  EXPECT_EQ(check(), "objects of the instructions and the game scene on the stage together");
  // Taking the leftover away makes the same stage pass again, so the next failure comes from the
  // text alone.
  old->removeSelf();
  EXPECT_EQ(check(), "");
  eng.addText(eng.stage(), "Play!", 240, 160, "space age", 60);
  EXPECT_EQ(check(), "objects of the countdown and the game scene on the stage together");
}

TEST_F(SoakScreens, TwoBackdropsOfOneKindFail) {
  image(eng.stage(), "images/background1.png");
  image(eng.stage(), "images/background1.png");
  EXPECT_EQ(check(), "2 copies of images/background1.png on the stage");
}

// Each image fits two screens, but the pairs don't overlap, so no single screen explains both.
// Only the failure is checked, not its wording.
TEST_F(SoakScreens, SharedImagesWithNothingInCommonFail) {
  image(eng.stage(), "images/background1.png");  // countdown or advert break
  image(eng.stage(), "images/lite.png");         // main menu or game over
  EXPECT_NE(check(), "");
}

TEST_F(SoakScreens, ScoreLabelsInsideTheSceneAreNotTakenForTheCountdown) {
  auto scene = eng.addGroup(eng.stage());
  image(*scene, "images/interface/background1.png");
  // The same text as a countdown digit, but inside the scene's group and not directly on the
  // stage.
  eng.addText(*scene, "1", 0, 0, "space age", 20);
  EXPECT_EQ(check(), "");
}

}  // namespace
