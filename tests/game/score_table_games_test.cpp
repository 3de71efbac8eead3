#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/device_input.h"
#include "game/initials_entry.h"
#include "game/score.h"
#include "game/score_table.h"
#include "game/score_table_file.h"
#include "game/screen_game_over.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using engine::Key;
using engine::PadButton;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Whole games through the screens, each ended with a chosen score on its game-over screen.
class ScoreTableGamesTest : public ShellTest {
 protected:
  game::Game& start() {
    auto& game = make([](game::GameSettings& s) { s.showSplash = false; });
    return game;
  }
  std::string data(const std::string& name) { return g().settings.dataDir + "/" + name; }

  // One more game, from the menu or by play again on the game-over screen, that ends with
  // `score` on the game-over screen.
  void playGame(double score) {
    if (!started_) {
      g().start();
      eng().advance(0);
      started_ = true;
    }
    if (gameOverUp()) {
      tap(screen().myButton5);
      eng().advance(10000);
    } else {
      if (!menuUp()) eng().advance(10000);  // the advert break after home
      ASSERT_TRUE(menuUp());
      menuToCountdown();
    }
    eng().advance(3500);
    ASSERT_TRUE(g().scene());
    game::setScore(g(), score);
    endGameToGameOver();
    ASSERT_TRUE(gameOverUp());
  }

  game::GameOverScreen& screen() { return *g().flow.shown<game::GameOverScreen>(); }
  game::InitialsEntry* entry() { return gameOverUp() ? screen().initials.get() : nullptr; }

  // The table as the file holds it now.
  game::ScoreTable table() {
    auto text = readFile(data("scores.json"));
    auto read = game::scoreTableFrom(nlohmann::json::parse(text));
    EXPECT_TRUE(read) << text;
    return read.value_or(game::ScoreTable{});
  }
  std::string initialsInFile(size_t rank = 0) {
    auto t = table();
    return rank < t.size() ? t[rank].initials : "";
  }
  double recordBest() {
    return nlohmann::json::parse(readFile(data("savedData.txt")))["lastHighScore"].get<double>();
  }

  void swipe(const std::shared_ptr<engine::Rect>& slot, double dy) {
    eng().touch(engine::TouchPhase::Began, 7, slot->x, slot->y);
    eng().advance(30);
    eng().touch(engine::TouchPhase::Moved, 7, slot->x, slot->y + dy / 2);
    eng().advance(30);
    eng().touch(engine::TouchPhase::Ended, 7, slot->x, slot->y + dy);
  }
  void press(PadButton b) {
    eng().devices().padButton(b, true);
    eng().devices().padButton(b, false);
  }
  void press(Key k) {
    eng().devices().key(k, true);
    eng().devices().key(k, false);
  }

  bool started_ = false;
};

// Each game's entry goes to its place, the table never holds more than ten, the recordings of
// entries pushed out are deleted (and only those), and the best game stands first with the
// record's best.
TEST_F(ScoreTableGamesTest, ManyGamesKeepTheTenBestInOrderAndDeleteThePushedOutRecordings) {
  start();
  // A table saved by an earlier run: ten games, each with its recording.
  game::ScoreTable before;
  for (int i = 10; i >= 1; --i) {
    std::string rec = "recordings/old-" + std::to_string(i) + ".qrec";
    before.push_back({"OLD", i * 100.0, "2025-12-0" + std::to_string(i % 9 + 1), rec});
    writeFile(data(rec), "recording " + std::to_string(i));
  }
  writeFile(data("scores.json"), game::scoreTableJson(before).dump());

  const double games[] = {50, 1200, 350, 0, 2000, 720, 100, 1500, 400, 1100, 30, 5000, 650, 800};
  std::vector<double> expected = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
  for (double score : games) {
    SCOPED_TRACE(score);
    playGame(score);
    bool enters = score > 0 && score > expected.back();
    if (enters) {
      expected.push_back(score);
      std::stable_sort(expected.begin(), expected.end(), std::greater<>());
      expected.resize(10);
    }
    EXPECT_EQ(entry() != nullptr, enters);
    auto t = table();
    std::vector<double> got;
    for (auto& e : t) got.push_back(e.score);
    EXPECT_EQ(got, expected);
    for (int i = 1; i <= 10; ++i) {
      bool kept = std::any_of(t.begin(), t.end(), [&](auto& e) { return e.score == i * 100; });
      EXPECT_EQ(fs::exists(data("recordings/old-" + std::to_string(i) + ".qrec")), kept) << i;
    }
  }
  EXPECT_EQ(table()[0].score, 5000);
  EXPECT_EQ(recordBest(), 5000);
  EXPECT_EQ(table()[0].initials, "OLD");  // the newest entry of the old table lends its initials
  // A game equal to the last entry does not push it out; the one already there stays.
  playGame(expected.back());
  EXPECT_EQ(entry(), nullptr);
}

// A file that cannot be used is kept aside with one line; the table starts empty and the next
// game enters it.
TEST_F(ScoreTableGamesTest, ADamagedFileIsKeptAsideAndTheTableStartsEmpty) {
  const std::string cases[] = {"{\"scores\": [", "{\"scores\": [{\"initials\": \"TOOLONG\"}]}"};
  for (const auto& damaged : cases) {
    SCOPED_TRACE(damaged);
    start();
    started_ = false;
    writeFile(data("scores.json"), damaged);
    fs::remove(data("scores.json.damaged-1"));
    testing::internal::CaptureStderr();
    playGame(120);
    std::string said = testing::internal::GetCapturedStderr();
    std::istringstream lines(said);
    int about = 0;
    for (std::string line; std::getline(lines, line);)
      about += line.find("scores.json") != std::string::npos;
    EXPECT_EQ(about, 1) << said;
    EXPECT_EQ(readFile(data("scores.json.damaged-1")), damaged);
    ASSERT_EQ(table().size(), 1u);
    EXPECT_EQ(table()[0].score, 120);
    EXPECT_EQ(table()[0].initials, "AAA");
    EXPECT_NE(entry(), nullptr);
  }
}

TEST_F(ScoreTableGamesTest, InitialsByTouchAreSavedAsShownAndStartTheNextEntry) {
  start();
  playGame(300);
  auto* e = entry();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->initials(), "AAA");  // the first time
  EXPECT_EQ(initialsInFile(), "AAA");
  tap(e->slot(0)->x, e->slot(0)->y);  // a tap steps the letter on
  EXPECT_EQ(e->initials(), "BAA");
  EXPECT_EQ(initialsInFile(), "BAA");  // in the file at once: a killed game keeps it
  swipe(e->slot(1), -20);              // up: on
  swipe(e->slot(1), -20);
  swipe(e->slot(2), 20);  // down: back, from A round to Z
  EXPECT_EQ(e->initials(), "BCZ");
  swipe(e->slot(2), 5);  // too short for a swipe: a tap
  EXPECT_EQ(e->initials(), "BCA");
  EXPECT_EQ(initialsInFile(), "BCA");
  // A finger that went down elsewhere (still held from the game, say) and is lifted over a
  // letter leaves it as it is.
  eng().touch(engine::TouchPhase::Began, 41, 240, 40);
  eng().touch(engine::TouchPhase::Moved, 41, e->slot(1)->x, e->slot(1)->y);
  eng().touch(engine::TouchPhase::Ended, 41, e->slot(1)->x, e->slot(1)->y);
  EXPECT_EQ(e->initials(), "BCA");

  tap(screen().myButton6);  // home: the entry keeps what was shown
  EXPECT_EQ(initialsInFile(), "BCA");
  eng().advance(10000);
  playGame(200);
  ASSERT_NE(entry(), nullptr);
  EXPECT_EQ(entry()->initials(), "BCA");  // the initials used last
  EXPECT_EQ(initialsInFile(1), "BCA");
}

TEST_F(ScoreTableGamesTest, InitialsByKeysAreTypedAndReturnStillPlaysAgain) {
  start();
  playGame(300);
  auto* e = entry();
  ASSERT_NE(e, nullptr);
  eng().devices().typed("xy");
  EXPECT_EQ(e->initials(), "XYA");
  EXPECT_EQ(e->cursor(), 2);
  press(Key::Left);
  eng().devices().typed("q");
  EXPECT_EQ(e->initials(), "XQA");
  eng().devices().typed("1 ");  // not letters: nothing changes
  EXPECT_EQ(e->initials(), "XQA");
  EXPECT_EQ(initialsInFile(), "XQA");
  // Return is the play-again button's key as before; the entry keeps what is shown.
  press(Key::Return);
  EXPECT_EQ(g().currentScreen(), game::Screen::AdBreak);
  EXPECT_EQ(initialsInFile(), "XQA");
}

TEST_F(ScoreTableGamesTest, InitialsByPadStepAndMoveThenAConfirmsAndThenPlaysAgain) {
  start();
  eng().devices().padConnected(true);
  playGame(300);
  auto* e = entry();
  ASSERT_NE(e, nullptr);
  press(PadButton::DpUp);  // B
  press(PadButton::DpRight);
  press(PadButton::DpDown);  // Z
  press(PadButton::DpDown);  // Y
  press(PadButton::DpLeft);
  press(PadButton::DpLeft);  // round to the last slot
  EXPECT_EQ(e->cursor(), 2);
  press(PadButton::DpUp);
  EXPECT_EQ(e->initials(), "BYB");
  press(PadButton::A);  // confirms; the screen stays
  EXPECT_TRUE(e->confirmed());
  EXPECT_EQ(g().currentScreen(), game::Screen::GameOver);
  press(PadButton::DpUp);  // the letters are left alone now
  EXPECT_EQ(e->initials(), "BYB");
  EXPECT_EQ(initialsInFile(), "BYB");
  press(PadButton::A);  // and A is the play-again button again
  EXPECT_EQ(g().currentScreen(), game::Screen::AdBreak);
  EXPECT_EQ(initialsInFile(), "BYB");
}

// Two games on one folder: a save starts from what the file holds, so neither loses the
// other's entry.
TEST_F(ScoreTableGamesTest, AnEntryAnotherGameSavedMeanwhileIsKept) {
  start();
  playGame(300);
  auto t = table();
  t.insert(t.begin(), {"OTH", 900, "2026-01-01", ""});
  writeFile(data("scores.json"), game::scoreTableJson(t).dump());
  eng().devices().typed("m");
  ASSERT_EQ(table().size(), 2u);
  EXPECT_EQ(table()[0].initials, "OTH");
  EXPECT_EQ(table()[1].initials, "MAA");
}

}  // namespace
}  // namespace shell_test
