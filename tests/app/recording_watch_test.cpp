// Watching a game of the table in the window's way (its badge, pause and leave by touch, keys
// and pad, back to the table) and the menu's demo (after 30 s without input, silent, ended by
// any input with the menu as it was).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/call_log.h"
#include "engine/display_types.h"
#include "game/menu_demo.h"
#include "game/recording_file.h"
#include "game/screen_menu.h"
#include "game/screen_scores.h"
#include "game/watch_overlay.h"
#include "recording_test_support.h"
#include "replay_test_support.h"

namespace app {
namespace {

using namespace recording_test;
using engine::TouchPhase;

// Every text on the stage, joined.
void textsOf(const engine::DisplayObject& node, std::string& out) {
  if (auto* t = dynamic_cast<const engine::Text*>(&node); t && t->isVisible) out += t->text() + "|";
  if (auto* group = dynamic_cast<const engine::Group*>(&node))
    for (auto& child : group->children()) textsOf(*child, out);
}

std::string stageTexts(game::Game& g) {
  std::string out;
  textsOf(g.eng().stage(), out);
  return out;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A game driven by hand on the simulated clock.
struct Driver {
  game::Game& g;
  ReplayClock clock{g.eng()};
  engine::Micros t = 0;
  void frames(int n) {
    for (int i = 0; i < n; ++i) clock.runTo(t += kFrameUs);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60)); }
  void toMenu() {
    g.start();
    while (g.currentScreen() != game::Screen::Menu && t < 10'000'000) frames(1);
  }
  void tap(double x, double y) {
    g.eng().touch(TouchPhase::Began, 9, x, y);
    frames(1);
    g.eng().touch(TouchPhase::Ended, 9, x, y);
    frames(1);
  }
  void key(engine::Key k) {
    g.eng().devices().key(k, true);
    frames(1);
    g.eng().devices().key(k, false);
    frames(1);
  }
  void pad(engine::PadButton b) {
    g.eng().devices().padButton(b, true);
    frames(1);
    g.eng().devices().padButton(b, false);
    frames(1);
  }
};

TEST(RecordingWatch, AGameOfTheTablePlaysWithItsBadgeHoldsAndLeavesByEveryDevice) {
  auto games = soakGames(11, 3);
  ASSERT_FALSE(games.empty());
  const game::GameRecording* chosen = nullptr;
  for (auto& played : games)
    if (played.recording->finalScore > 0) chosen = played.recording.get();
  ASSERT_TRUE(chosen);
  replay_test::TempFolder data;
  std::string error;
  ASSERT_TRUE(game::writeRecordingFile(data.file("recordings/best.qrec"), *chosen, error));
  game::GameRecording other = *chosen;
  other.version = "0.0.1-other";
  ASSERT_TRUE(game::writeRecordingFile(data.file("recordings/old.qrec"), other, error));
  nlohmann::json table = {{"scores",
                           {{{"initials", "ZED"},
                             {"score", chosen->finalScore},
                             {"date", "2026-12-26"},
                             {"recording", "recordings/best.qrec"}},
                            {{"initials", "OLD"},
                             {"score", chosen->finalScore},
                             {"date", "2026-12-25"},
                             {"recording", "recordings/old.qrec"}}}}};
  replay_test::writeFile(data.file("scores.json"), table.dump());
  const std::string scoresBefore = fileText(data.file("scores.json"));

  auto s = session(data.string());
  game::Game& g = s->game();
  Driver d{g};
  d.toMenu();
  g.flow.moveOn(game::Screen::Menu, game::Cause::Scores);
  auto watchRow = [&](size_t row) {
    auto* scores = g.flow.shown<game::ScoresScreen>();
    ASSERT_TRUE(scores);
    scores->watchRow(row);
    d.frames(3);
  };

  // Another build's recording: one line on the table screen, nothing plays.
  watchRow(1);
  EXPECT_EQ(g.currentScreen(), game::Screen::Scores);
  EXPECT_NE(stageTexts(g).find("recorded with version 0.0.1-other"), std::string::npos)
      << stageTexts(g);

  watchRow(0);
  ASSERT_EQ(g.currentScreen(), game::Screen::Scene);
  ASSERT_TRUE(g.watching());
  EXPECT_NE(stageTexts(g).find("REPLAY  ZED"), std::string::npos) << stageTexts(g);
  d.seconds(1);

  // Each device holds the game and lets it go on; while held nothing moves.
  using W = game::WatchOverlay;
  struct Device {
    const char* name;
    std::function<void()> press;
  } devices[] = {
      {"touch", [&] { d.tap(W::kHoldX, W::kButtonsY); }},
      // A thumb's area, past the drawn button.
      {"touch under it", [&] { d.tap(W::kHoldX, W::kButtonsY + W::kButtonH / 2 + 6); }},
      {"keys", [&] { d.key(engine::Key::P); }},
      {"pad", [&] { d.pad(engine::PadButton::Start); }},
  };
  g.eng().devices().padConnected(true);
  for (auto& device : devices) {
    // Held outside the recorded game's own pause (asked for during it, the hold begins as it
    // ends).
    while (g.pause.overlay && g.watching()) d.frames(1);
    device.press();
    ASSERT_TRUE(g.player) << device.name;
    EXPECT_TRUE(g.player->holding()) << device.name;
    const double gameNow = g.eng().now();
    const std::string stage = traceStage(g.eng().stage()).dump();
    d.seconds(2);
    EXPECT_EQ(g.eng().now(), gameNow) << device.name;
    EXPECT_EQ(traceStage(g.eng().stage()).dump(), stage) << device.name;
    EXPECT_NE(stageTexts(g).find("PAUSED"), std::string::npos) << device.name;
    device.press();
    EXPECT_FALSE(g.player->holding()) << device.name;
    d.seconds(0.5);
  }

  // Leaving by each device goes back to the table, which is as it was.
  struct Leave {
    const char* name;
    std::function<void()> press;
  } leaves[] = {
      {"touch", [&] { d.tap(W::kLeaveX, W::kButtonsY); }},
      {"touch above it", [&] { d.tap(W::kLeaveX, W::kButtonsY - W::kButtonH / 2 - 6); }},
      {"keys", [&] { d.key(engine::Key::Escape); }},
      {"pad", [&] { d.pad(engine::PadButton::B); }},
  };
  for (auto& leave : leaves) {
    leave.press();
    EXPECT_FALSE(g.watching()) << leave.name;
    EXPECT_EQ(g.currentScreen(), game::Screen::Scores) << leave.name;
    watchRow(0);
    ASSERT_TRUE(g.watching()) << leave.name;
  }

  // Watched to its end: the same score, then the table again; nothing saved meanwhile.
  d.seconds(static_cast<double>(chosen->lengthUs) / 1e6 + 5);
  EXPECT_FALSE(g.watching());
  EXPECT_EQ(g.currentScreen(), game::Screen::Scores);
  EXPECT_EQ(g.playbackScore, chosen->finalScore);
  EXPECT_EQ(fileText(data.file("scores.json")), scoresBefore);
  EXPECT_FALSE(std::filesystem::exists(data.file("savedData.txt")));
}

TEST(RecordingDemo, StartsAfterThirtyQuietSecondsOnTheMenuAndEndsOnAnyInput) {
  replay_test::TempFolder data;
  auto s = session(data.string());
  game::Game& g = s->game();
  Driver d{g};
  d.toMenu();
  // The shipped demo plays as it was recorded. When the game's rules change it must be made
  // again: a soak game that entered the table (quarrox --headless --soak SEED --minutes 2
  // --data-dir DIR leaves them in DIR/recordings), copied to assets/recordings/demo.qrec.
  auto shipped =
      game::readRecordingFile(std::string(QUARROX_TEST_ASSETS) + "/recordings/demo.qrec");
  ASSERT_TRUE(shipped.recording) << shipped.problem;
  double shippedScore = -1;
  playBack(*shipped.recording, shippedScore);
  EXPECT_EQ(shippedScore, shipped.recording->finalScore);
  ASSERT_TRUE(game::demoRecording(g)) << "the shipped demo";
  // The music toggle switched: the menu is to come back with it so.
  auto* menu = g.flow.shown<game::MenuScreen>();
  ASSERT_TRUE(menu);
  d.tap(menu->playButton->x, menu->playButton->y);
  const int toggle = g.flow.shown<game::MenuScreen>()->toggle;

  struct Ending {
    const char* name;
    std::function<void()> input;
  } endings[] = {
      {"touch", [&] { d.tap(100, 100); }},
      {"key", [&] { d.key(engine::Key::Space); }},
      {"pad", [&] { d.pad(engine::PadButton::A); }},
  };
  g.eng().devices().padConnected(true);
  for (auto& ending : endings) {
    // Input meanwhile starts the 30 s again.
    d.seconds(20);
    g.eng().devices().key(engine::Key::Left, true);
    g.eng().devices().key(engine::Key::Left, false);
    d.seconds(29);
    EXPECT_EQ(g.currentScreen(), game::Screen::Menu) << ending.name;
    d.seconds(2.5);
    ASSERT_EQ(g.currentScreen(), game::Screen::Scene) << ending.name;
    ASSERT_TRUE(g.player);
    EXPECT_EQ(g.player->mode(), game::PlayMode::Demo);
    EXPECT_NE(stageTexts(g).find("DEMO - TAP TO PLAY"), std::string::npos);
    // It plays, silently: no sound asked for while it runs.
    g.eng().calls().take();
    d.seconds(3);
    EXPECT_TRUE(g.eng().calls().named("play").empty()) << ending.name;
    EXPECT_TRUE(g.scene()->liveShip() || g.record.currentScore) << ending.name;

    ending.input();
    EXPECT_FALSE(g.watching()) << ending.name;
    ASSERT_EQ(g.currentScreen(), game::Screen::Menu) << ending.name;
    EXPECT_EQ(g.flow.shown<game::MenuScreen>()->toggle, toggle) << ending.name;
    EXPECT_FALSE(std::filesystem::exists(data.file("savedData.txt"))) << ending.name;
    EXPECT_FALSE(std::filesystem::exists(data.file("scores.json"))) << ending.name;
    EXPECT_FALSE(g.record.scoreShown) << ending.name;
  }
}

}  // namespace
}  // namespace app
