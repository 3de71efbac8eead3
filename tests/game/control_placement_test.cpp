// Where the slider and the two buttons stand with left-handed and edge controls, and that a
// finger finds them there.
#include "game/control_placement.h"

#include "engine/engine.h"
#include "game/player_settings_file.h"
#include "kit/push_button.h"
#include "kit/slide_control.h"
#include "scene_fixture.h"

namespace game::test {
namespace {

TEST(ControlPlacement, SidesAndBandsFollowTheSettingsAndTheScreen) {
  struct Case {
    const char* name;
    bool leftHanded, edges;
    int w, h;
    ControlPlacement want;
  };
  // 844 x 390: the content is scaled by 390/320 and leaves bands of 106.2 units each side.
  const double band = (844 - 480 * 390.0 / 320) / 2 / (390.0 / 320);
  const Case cases[] = {
      {"default", false, false, 844, 390, {60, 280, 370, 280, 440, 280}},
      {"left-handed", true, false, 844, 390, {420, 280, 110, 280, 40, 280}},
      {"edges", false, true, 844, 390, {-band / 2, 280, 480 + band / 2, 200, 480 + band / 2, 280}},
      {"edges, left-handed",
       true,
       true,
       844,
       390,
       {480 + band / 2, 280, -band / 2, 200, -band / 2, 280}},
      // No side bands (a 3:2 or a taller screen): edge controls change nothing.
      {"edges without bands", false, true, 960, 640, {60, 280, 370, 280, 440, 280}},
      {"edges on a tall screen", true, true, 640, 640, {420, 280, 110, 280, 40, 280}},
      // Narrow bands: each control stays whole on the screen, at its edge.
      {"edges, narrow bands",
       false,
       true,
       540,
       320,
       {50 - 30, 280, 480 + 30 - 35, 200, 480 + 30 - 35, 280}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = controlPlacement(c.leftHanded, c.edges, engine::Letterbox::fit(c.w, c.h, 480, 320));
    EXPECT_NEAR(p.sliderX, c.want.sliderX, 1e-9);
    EXPECT_NEAR(p.sliderY, c.want.sliderY, 1e-9);
    EXPECT_NEAR(p.thrustX, c.want.thrustX, 1e-9);
    EXPECT_NEAR(p.thrustY, c.want.thrustY, 1e-9);
    EXPECT_NEAR(p.fireX, c.want.fireX, 1e-9);
    EXPECT_NEAR(p.fireY, c.want.fireY, 1e-9);
  }
}

class EdgeControlsTest : public SceneTest {};

TEST_F(EdgeControlsTest, AFingerInTheBandFiresAndTheControlsFollowASettingChange) {
  game->playerSettings.edgeControls = true;
  eng().setOutputSize(844, 390);
  buildQuietScene();
  auto& fire = *scene().fireButton;
  EXPECT_GT(fire.x, 480) << "in the right band";
  eng().touch(engine::TouchPhase::Began, 7, fire.x, fire.y);
  EXPECT_TRUE(ship().firing);
  eng().touch(engine::TouchPhase::Ended, 7, fire.x, fire.y);
  EXPECT_FALSE(ship().firing);

  // Off again (as from the paused game's settings): back in the content at once.
  game->playerSettings.edgeControls = false;
  game->playerSettings.leftHanded = true;
  applyPlayerSettings(*game);
  EXPECT_EQ(scene().slider->x, 420);
  EXPECT_EQ(fire.x, 40);
  // A window made wider later takes the controls into its new bands on the next frame.
  game->playerSettings.edgeControls = true;
  eng().setOutputSize(1200, 400);
  nextFrame();
  EXPECT_LT(fire.x, 0);
  EXPECT_GT(scene().slider->x, 480);
}

}  // namespace
}  // namespace game::test
