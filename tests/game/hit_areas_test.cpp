// The areas that take touches on each screen: thumb-sized around every small button, with the
// images drawn where and as large as before, and thrust and fire apart at their seam; the
// table's rows, the initials and the settings cells each thumb-sized and apart from the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/native_services.h"
#include "game/content_frame.h"
#include "game/control_placement.h"
#include "game/scene.h"
#include "game/scene_state.h"
#include "game/score_table.h"
#include "game/screen_scores.h"
#include "game/settings_panel.h"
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
  // No two of the areas whose names hold `which` share a point with each other or with any
  // other area under `root` (the stage when none; the whole-screen veil under a panel aside).
  void expectApart(const char* screen, const std::string& which,
                   const engine::DisplayObject* root = nullptr) {
    std::vector<Area> all;
    collect(root ? *root : eng().stage(), all);
    size_t seen = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      const Area& a = all[i];
      if (a.what.find(which) == std::string::npos || a.width >= game::kContentWidth) continue;
      ++seen;
      for (size_t j = 0; j < all.size(); ++j) {
        const Area& b = all[j];
        if (i == j || b.width >= game::kContentWidth) continue;
        const bool overlap = a.left <= b.left + b.width && b.left <= a.left + a.width &&
                             a.top <= b.top + b.height && b.top <= a.top + a.height;
        EXPECT_FALSE(overlap) << screen << ": " << a.what << " at " << a.left << "," << a.top
                              << " touches " << b.what << " at " << b.left << "," << b.top;
      }
    }
    EXPECT_GT(seen, 0u) << screen << ": nothing named " << which;
  }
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

// The screens of the table, the initials and the settings: every cell a thumb's target of its
// own, and a touch just past what a row or slot draws still reaches it.
TEST_F(HitAreasTest, TheTableRowsTheInitialsAndTheSettingsCellsAreThumbSizedAndApart) {
  const std::string data = g().settings.dataDir;
  std::filesystem::create_directories(data + "/recordings");
  game::ScoreTable full;
  for (int i = 0; i < 10; ++i) {
    const std::string file = "recordings/r" + std::to_string(i) + ".qrec";
    std::ofstream(data + "/" + file) << "a recording";
    full.push_back({"ABC", 1000.0 - i, "2026-12-24", file});
  }
  std::ofstream(data + "/scores.json") << game::scoreTableJson(full).dump();
  tap(g().flow.shown<game::MenuScreen>()->scoresButton);
  auto* scores = g().flow.shown<game::ScoresScreen>();
  ASSERT_TRUE(scores);
  expectThumbSized("table");
  expectApart("table", "scores_watch");
  // The last row's left end, far from its drawn button, tries to watch it (this recording
  // cannot be played, so the screen says why and stays).
  const auto& last = *scores->watchButtons[9];
  tap(last.x - 170, last.y + 18);
  ASSERT_EQ(g().flow.shown<game::ScoresScreen>(), scores);
  EXPECT_FALSE(scores->notice->text().empty());
  tap(scores->homeButton);
  ASSERT_TRUE(menuUp());

  tap(g().flow.shown<game::MenuScreen>()->settingsButton);
  ASSERT_TRUE(g().settingsPanel);
  expectThumbSized("settings");
  const engine::DisplayObject* panel = nullptr;
  for (const auto& child : eng().stage().children())
    if (child->tag("myName") == "settingsPanel") panel = child.get();
  ASSERT_TRUE(panel);
  expectApart("settings", "", panel);
  // Just below the drawn music "-" (drawn 30 units tall), the volume still steps down.
  const auto& down = *g().settingsPanel->button("musicDown");
  tap(down.x, down.y + 18);
  EXPECT_EQ(g().playerSettings.music(), 90);
  game::closeSettings(g());

  g().scoreTable.lastEntry = game::ScoreEntry{"ABC", 500, "2026-12-24", ""};
  g().flow.open(game::Screen::GameOver);
  ASSERT_TRUE(gameOverUp());
  eng().advance(1000);
  auto* over = g().flow.shown<game::GameOverScreen>();
  ASSERT_TRUE(over->initials);
  expectThumbSized("game over with initials");
  expectApart("game over with initials", "initialsSlot");
  // Left of the first slot's drawn box: it steps.
  const auto& first = *over->initials->slot(0);
  tap(first.x - first.width() / 2 - 4, first.y);
  EXPECT_EQ(over->initials->initials(), "BBC");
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
