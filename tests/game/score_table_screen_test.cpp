#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/score_table.h"
#include "game/screen_menu.h"
#include "game/screen_scores.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

void writeFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class ScoreTableScreenTest : public ShellTest {
 protected:
  std::string data(const std::string& name) { return g().settings.dataDir + "/" + name; }
  void openTable() {
    tap(g().flow.shown<game::MenuScreen>()->scoresButton);
    ASSERT_NE(screen(), nullptr);
  }
  game::ScoresScreen* screen() { return g().flow.shown<game::ScoresScreen>(); }
  // The texts of the rows, tagged by what they show, in order.
  std::vector<std::string> column(const char* tag) {
    std::vector<std::string> out;
    for (auto& k : screen()->rows->children())
      if (auto t = std::dynamic_pointer_cast<engine::Text>(k); t && k->tag("myName") == tag)
        out.push_back(t->text());
    return out;
  }
};

TEST_F(ScoreTableScreenTest, TheTrophyShowsEachGameWithItsRankAndWhetherItCanBeWatched) {
  startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  // Recordings as the rows find them: there, missing, a folder in their place, empty.
  writeFile(data("recordings/a.qrec"), "a recording");
  fs::create_directories(data("recordings/folder.qrec"));
  writeFile(data("recordings/empty.qrec"), "");
  game::ScoreTable t{{"TOP", 4000, "2026-12-20", "recordings/a.qrec"},
                     {"NON", 3000, "2026-12-21", ""},
                     {"GON", 2000, "2026-12-22", "recordings/gone.qrec"},
                     {"DIR", 1000, "2026-12-23", "recordings/folder.qrec"},
                     {"NUL", 500, "2026-12-24", "recordings/empty.qrec"}};
  writeFile(data("scores.json"), game::scoreTableJson(t).dump());

  openTable();
  EXPECT_EQ(column("rank"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(column("initials"), (std::vector<std::string>{"TOP", "NON", "GON", "DIR", "NUL"}));
  EXPECT_EQ(column("score"), (std::vector<std::string>{"4000", "3000", "2000", "1000", "500"}));
  EXPECT_EQ(column("date"), (std::vector<std::string>{"2026-12-20", "2026-12-21", "2026-12-22",
                                                      "2026-12-23", "2026-12-24"}));
  EXPECT_EQ(column("cannotWatch").size(), 4u);
  ASSERT_EQ(screen()->watchButtons.size(), 5u);
  EXPECT_TRUE(screen()->watchButtons[0]);
  for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(screen()->watchButtons[i]) << i;

  // Home goes back to the menu, and the table's objects go with the screen.
  auto rows = screen()->rows.ptr();
  tap(screen()->homeButton);
  EXPECT_TRUE(menuUp());
  EXPECT_FALSE(rows->alive());
}

TEST_F(ScoreTableScreenTest, AnEmptyTableSaysSoAndADamagedOneIsKeptAside) {
  startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  openTable();
  EXPECT_TRUE(column("rank").empty());
  bool said = false;
  for (auto& k : screen()->rows->children())
    if (auto t = std::dynamic_pointer_cast<engine::Text>(k); t && t->text() == "NO GAMES YET")
      said = true;
  EXPECT_TRUE(said);
  tap(screen()->homeButton);

  writeFile(data("scores.json"), "{\"scores\": 12}");
  testing::internal::CaptureStderr();
  openTable();
  std::string line = testing::internal::GetCapturedStderr();
  EXPECT_NE(line.find("scores.json does not hold a table of scores; kept it as "
                      "scores.json.damaged-1"),
            std::string::npos)
      << line;
  EXPECT_TRUE(column("rank").empty());
  EXPECT_TRUE(fs::exists(data("scores.json.damaged-1")));
}

// A recording that is there but cannot be played: a tap anywhere on its row tries it and the
// screen says why in one line, staying where it is.
TEST_F(ScoreTableScreenTest, ARowThatCannotBePlayedSaysWhyAndTheTableStays) {
  startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  writeFile(data("recordings/bad.qrec"), "not a recording at all");
  writeFile(data("scores.json"),
            game::scoreTableJson({{"BAD", 100, "2026-12-24", "recordings/bad.qrec"}}).dump());
  openTable();
  ASSERT_TRUE(screen()->watchButtons[0]);
  tap(150, screen()->watchButtons[0]->y);  // on the row, away from the button
  ASSERT_NE(screen(), nullptr);
  EXPECT_FALSE(screen()->notice->text().empty());
}

}  // namespace
}  // namespace shell_test
