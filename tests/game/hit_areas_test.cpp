// The areas that take touches on each screen: thumb-sized around every small button, with the
// images drawn where and as large as before, and thrust and fire apart at their seam. (The
// table's rows, 19 units apart, take their touches row by row.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/native_services.h"
#include "game/content_frame.h"
#include "game/control_placement.h"
#include "game/scene.h"
#include "game/scene_state.h"
#include "game/screen_scores.h"
#include "kit/push_button.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

struct Area {
  std::string what;
  double left, top, width, height;
};

// Every shown object that takes touches, with its box in content units.
void collect(const engine::DisplayObject& node, std::vector<Area>& out) {
  if (!node.isVisible || !node.alive()) return;
  if (auto* group = dynamic_cast<const engine::Group*>(&node))
    for (const auto& child : group->children()) collect(*child, out);
  engine::LocalBox box;
  if (!node.hasTouchListeners() || !node.hitBox(box)) return;
  double x0, y0, x1, y1;
  node.worldTransform().apply(box.left, box.top, x0, y0);
  node.worldTransform().apply(box.right, box.bottom, x1, y1);
  out.push_back({describe(node) + " " + node.tag("myName"), std::min(x0, x1), std::min(y0, y1),
                 std::abs(x1 - x0), std::abs(y1 - y0)});
}

class HitAreasTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  }
  std::vector<Area> areas() {
    std::vector<Area> out;
    collect(eng().stage(), out);
    return out;
  }
  void expectThumbSized(const char* screen) {
    auto all = areas();
    EXPECT_FALSE(all.empty()) << screen;
    for (const auto& a : all) {
      EXPECT_GE(a.width, game::kMinHitSize) << screen << ": " << a.what;
      EXPECT_GE(a.height, game::kMinHitSize) << screen << ": " << a.what;
    }
  }
  // A point inside a button's widened area but outside its drawn box: `dx`, `dy` past the
  // drawn edges (negative: left or up).
  static std::pair<double, double> pastEdge(const engine::DisplayObject& b, double dx, double dy) {
    double wx, wy;
    b.worldTransform().apply(0, 0, wx, wy);
    const double half = 16;  // the corner buttons are drawn 32 units wide
    return {wx + (dx < 0 ? -half : half) + dx, wy + (dy < 0 ? -half : half) + dy};
  }
  void tapAt(std::pair<double, double> p) { tap(p.first, p.second); }
  // The smallest touch box that holds the point.
  Area areaAt(double x, double y) {
    Area found{"none", 0, 0, 0, 0};
    for (const auto& a : areas())
      if (x >= a.left && x <= a.left + a.width && y >= a.top && y <= a.top + a.height &&
          (found.width == 0 || a.width * a.height < found.width * found.height))
        found = a;
    return found;
  }
};

TEST_F(HitAreasTest, EveryButtonOnEveryScreenTakesAThumbSizedAreaAroundWhatItDraws) {
  auto* menu = g().flow.shown<game::MenuScreen>();
  ASSERT_TRUE(menu);
  expectThumbSized("menu");
  // The images keep their size.
  for (const auto& child : menu->playButton->children())
    EXPECT_EQ(child->width(), 32) << describe(*child);

  // Just past the drawn music switch, below and to the right, it still switches.
  const int toggleBefore = menu->toggle;
  tapAt(pastEdge(*menu->playButton, 6, 6));
  EXPECT_NE(menu->toggle, toggleBefore);

  // Left of the drawn trophy: the table; right of its drawn home button: the menu again.
  tapAt(pastEdge(*menu->scoresButton, -6, 6));
  eng().advance(300);
  auto* scores = g().flow.shown<game::ScoresScreen>();
  ASSERT_TRUE(scores);
  double hx, hy;
  scores->homeButton->worldTransform().apply(0, 0, hx, hy);
  EXPECT_GE(areaAt(hx, hy).width, game::kMinHitSize);
  tapAt(pastEdge(*scores->homeButton, 6, 6));
  eng().advance(300);
  ASSERT_TRUE(menuUp());
  menu = g().flow.shown<game::MenuScreen>();

  tap(menu->myButton);
  eng().advance(300);
  ASSERT_TRUE(instructionsUp());
  expectThumbSized("instructions");
  tapAt(pastEdge(*g().flow.shown<game::InstructionsScreen>()->myButton4, 6, 6));  // home
  eng().advance(300);
  ASSERT_TRUE(menuUp());

  menuToCountdown();
  eng().advance(3500);
  ASSERT_TRUE(g().scene());
  expectThumbSized("game");
  // A corner of the pause image's square, 8 units out from the 22 drawn.
  const auto& pause = *g().scene()->pauseButton;
  tap(pause.x + 19, pause.y + 19);
  EXPECT_TRUE(eng().paused());
  g().flow.open(game::Screen::GameOver);  // the pause ends with the scene
  ASSERT_TRUE(gameOverUp());
  eng().advance(1000);
  expectThumbSized("game over");

  // Left of the drawn exit button: the prompt.
  auto* over = g().flow.shown<game::GameOverScreen>();
  tapAt(pastEdge(*over->myButton7, -6, 6));
  EXPECT_TRUE(eng().native().alertOpen());
  ASSERT_TRUE(eng().native().answerAlert(2));  // "Cancel"
  // Right of the drawn home button: the break, then the menu.
  tapAt(pastEdge(*over->myButton6, 6, 6));
  EXPECT_FALSE(gameOverUp());
  EXPECT_TRUE(g().flow.returnToMenu);
}

TEST_F(HitAreasTest, ATouchOnTheSeamOfThrustAndFirePressesNeitherAndEachSideOnlyItsOwn) {
  menuToCountdown();
  eng().advance(3500);
  auto* scene = g().scene();
  ASSERT_TRUE(scene);
  const double seam = (scene->thrustButton->x + scene->fireButton->x) / 2;
  const double y = scene->fireButton->y;
  struct Case {
    double x;
    bool thrust, fire;
  };
  auto touchAcross = [&](double at, double toThrust) {
    for (const Case c :
         {Case{at, false, false}, Case{at - 2, false, false}, Case{at + 2, false, false},
          Case{at + 4 * toThrust, true, false}, Case{at - 4 * toThrust, false, true}}) {
      eng().touch(engine::TouchPhase::Began, 7, c.x, y);
      EXPECT_EQ(scene->thrustButton->held(), c.thrust) << "at x " << c.x;
      EXPECT_EQ(scene->fireButton->held(), c.fire) << "at x " << c.x;
      eng().touch(engine::TouchPhase::Ended, 7, c.x, y);
      eng().advance(50);
    }
  };
  touchAcross(seam, -1);  // thrust on the left
  // Left-handed, the controls are mirrored: thrust on the right, the seam kept clear the same.
  g().playerSettings.leftHanded = true;
  game::placeControls(*scene);
  ASSERT_LT(scene->fireButton->x, scene->thrustButton->x);
  touchAcross((scene->thrustButton->x + scene->fireButton->x) / 2, 1);
}

}  // namespace
}  // namespace shell_test
