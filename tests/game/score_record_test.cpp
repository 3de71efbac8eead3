// The score, the high score and the saved record across games and restarts of the app.
#include <algorithm>
#include <fstream>

#include "engine/call_log.h"
#include "engine/physics_world.h"
#include "kit/table_store.h"
#include "scene_fixture.h"

namespace game::test {
namespace {

class ScoreRecordTest : public SceneTest {
 protected:
  // The file as it stands: each save is in it when setScore returns, flushed to disk or not.
  nlohmann::json fileRecord() {
    std::ifstream in(dataDir / "savedData.txt");
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
  }
  void addPoints(int points) { setScore(*game, getScores(*game).first + points); }
  void endGame() { destroyScene(*game); }
  void newScene() {
    loadSavedRecord(*game);
    game->flow.open(game::Screen::Scene);
  }
};

TEST_F(ScoreRecordTest, FirstRunStartsAtZeroAndWritesTheRecordWithTheScene) {
  game->gameSprites.createSpriteStuff();
  eng().physics().start();
  loadSavedRecord(*game);
  EXPECT_EQ(game->record.highScore, 0);
  EXPECT_FALSE(std::filesystem::exists(dataDir / "savedData.txt"));  // not written yet
  game->flow.open(game::Screen::Scene);
  EXPECT_EQ(scene().scoreLabel->text(), "0");
  EXPECT_EQ(scene().highScoreLabel->text(), "0");
  EXPECT_EQ(fileRecord(), (nlohmann::json{{"lastHighScore", 0}}));
  auto saves = eng().calls().named("save");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].args["file"], "savedData.txt");
  EXPECT_EQ(saves[0].args["record"], (nlohmann::json{{"lastHighScore", 0}}));
}

TEST_F(ScoreRecordTest, TheHighScoreFollowsOnceItIsPassedAndIsSavedAtEveryGain) {
  buildScene();
  addPoints(20);
  EXPECT_EQ(scene().scoreLabel->text(), "20");
  EXPECT_EQ(scene().highScoreLabel->text(), "20");
  EXPECT_EQ(fileRecord()["lastHighScore"], 20);
  addPoints(1000);
  EXPECT_EQ(getScores(*game), (std::pair<double, double>{1020, 1020}));
  EXPECT_EQ(game->record.currentScore, 1020);
  EXPECT_EQ(fileRecord()["lastHighScore"], 1020);
  EXPECT_EQ(eng().calls().named("save").size(), 3u);
}

TEST_F(ScoreRecordTest, TwoGamesAndARestartOfTheApp) {
  buildScene();
  addPoints(500);
  addPoints(1000);  // 1500
  endGame();
  EXPECT_EQ(fileRecord()["lastHighScore"], 1500);

  // The second game opens at 0 beside the best, and ends below it.
  newScene();
  EXPECT_EQ(scene().scoreLabel->text(), "0");
  EXPECT_EQ(scene().highScoreLabel->text(), "1500");
  size_t saves = eng().calls().named("save").size();
  addPoints(100);
  addPoints(50);
  EXPECT_EQ(scene().highScoreLabel->text(), "1500");
  EXPECT_EQ(eng().calls().named("save").size(), saves + 2);
  EXPECT_EQ(fileRecord()["lastHighScore"], 1500);
  endGame();

  // A new run of the app on the same data folder.
  game = makeGame();
  buildScene();
  EXPECT_EQ(game->record.highScore, 1500);
  EXPECT_EQ(scene().scoreLabel->text(), "0");
  EXPECT_EQ(scene().highScoreLabel->text(), "1500");
  addPoints(1600);
  EXPECT_EQ(fileRecord()["lastHighScore"], 1600);
}

TEST_F(ScoreRecordTest, ADamagedRecordCountsAsMissingAndIsKeptAside) {
  {
    std::ofstream out(dataDir / "savedData.txt");
    out << "{\"lastHighScore\": 12";  // cut short
  }
  buildScene();
  EXPECT_EQ(scene().highScoreLabel->text(), "0");
  EXPECT_EQ(fileRecord(), (nlohmann::json{{"lastHighScore", 0}}));
  bool keptAside = false;
  for (auto& e : std::filesystem::directory_iterator(dataDir))
    keptAside |= e.path().filename().string().starts_with("savedData.txt.damaged");
  EXPECT_TRUE(keptAside);
}

TEST_F(ScoreRecordTest, ARecordWithAnUnusableHighScoreStartsFromZero) {
  const char* records[] = {R"({"lastHighScore": "lots"})", R"({"lastHighScore": -5})",
                           R"({"other": 1})", R"([1, 2])"};
  for (const char* text : records) {
    SCOPED_TRACE(text);
    {
      std::ofstream out(dataDir / "savedData.txt");
      out << text;
    }
    game = makeGame();
    loadSavedRecord(*game);
    EXPECT_EQ(game->record.highScore, 0);
    EXPECT_EQ(game->record.savedData["lastHighScore"], 0);
  }
}

TEST_F(ScoreRecordTest, WithoutADataFolderTheGameRunsOnInMemory) {
  auto settingsNoDir = settings();
  settingsNoDir.dataDir = "";
  game = std::make_unique<Game>(
      settingsNoDir, engine::EngineOptions{
                         .headless = true, .assetsDir = QUARROX_TEST_ASSETS, .recordCalls = true});
  buildScene();
  addPoints(50);
  EXPECT_EQ(getScores(*game), (std::pair<double, double>{50, 50}));
  EXPECT_EQ(eng().calls().named("save").size(), 2u);
}

TEST_F(ScoreRecordTest, AnAppKilledMidGameKeepsTheBestItReached) {
  buildScene();
  addPoints(500);
  addPoints(1000);
  // No teardown: the app ends in the middle of the game.
  game = makeGame();
  buildScene();
  EXPECT_EQ(scene().highScoreLabel->text(), "1500");
  EXPECT_EQ(scene().scoreLabel->text(), "0");
}

TEST_F(ScoreRecordTest, ABestThatCouldNotBeSavedStaysForTheNextGameOfTheRun) {
  // Without a data folder nothing is ever saved; with one that vanished, the saves fail.
  // Either way the next game of the same run still opens beside the best reached so far.
  struct Case {
    const char* name;
    bool noFolder;
  } cases[] = {{"no data folder", true}, {"data folder gone", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = settings();
    if (c.noFolder) s.dataDir = "";
    game = std::make_unique<Game>(
        s, engine::EngineOptions{
               .headless = true, .assetsDir = QUARROX_TEST_ASSETS, .recordCalls = true});
    buildScene();
    addPoints(300);
    game->records().flush();
    if (!c.noFolder) std::filesystem::remove_all(dataDir);
    addPoints(200);  // 500, not saved
    endGame();
    newScene();
    EXPECT_EQ(game->record.highScore, 500);
    EXPECT_EQ(scene().highScoreLabel->text(), "500");
    EXPECT_EQ(scene().scoreLabel->text(), "0");
    std::filesystem::create_directories(dataDir);
  }
}

TEST_F(ScoreRecordTest, SavesThatKeepFailingAreReportedOncePerRun) {
  buildScene();
  // The record's name is taken by a folder: every save from now on fails.
  std::filesystem::remove(dataDir / "savedData.txt");
  std::filesystem::create_directory(dataDir / "savedData.txt");
  auto linesFrom = [&](int gains) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < gains; ++i) addPoints(20);
    game->records().flush();
    std::string said = testing::internal::GetCapturedStderr();
    return std::count(said.begin(), said.end(), '\n');
  };
  EXPECT_EQ(linesFrom(19), 1);
  // The folder works again: the next gain is saved, quietly.
  std::filesystem::remove(dataDir / "savedData.txt");
  EXPECT_EQ(linesFrom(1), 0);
  EXPECT_EQ(fileRecord()["lastHighScore"], 400);
  // A new failure after a save that worked is said again, once.
  std::filesystem::remove(dataDir / "savedData.txt");
  std::filesystem::create_directory(dataDir / "savedData.txt");
  EXPECT_EQ(linesFrom(3), 1);
  EXPECT_EQ(game->record.highScore, 460);
}

// Two games on one data folder: the one with the lower best saves last, yet the file keeps the
// higher best, and the lower game shows it from its next screen on.
TEST_F(ScoreRecordTest, TwoGamesOnOneFolderKeepTheLargerBest) {
  buildScene();
  auto other = makeGame();
  std::swap(game, other);
  buildScene();
  addPoints(900);  // the other game reaches 900
  std::swap(game, other);
  addPoints(500);  // this one, which loaded before that, saves 500 after it
  EXPECT_EQ(fileRecord()["lastHighScore"], 900);
  EXPECT_EQ(scene().highScoreLabel->text(), "500");  // the scene shows its own until it ends
  endGame();                                         // on to the promotion
  EXPECT_EQ(game->currentScreen(), Screen::Promotion);
  EXPECT_EQ(game->record.highScore, 900);
  addPoints(0);
  EXPECT_EQ(fileRecord()["lastHighScore"], 900);
}

TEST_F(ScoreRecordTest, ShootingALargeRockFromZeroShowsTwentyInBothLabels) {
  buildScene();
  parkRocks();
  nextFrame();
  addRock(100, 100);
  nextFrame();
  addBullet(100, 100);
  nextFrame();
  EXPECT_EQ(scene().scoreLabel->text(), "20");
  EXPECT_EQ(scene().highScoreLabel->text(), "20");
  EXPECT_EQ(fileRecord()["lastHighScore"], 20);
}

}  // namespace
}  // namespace game::test
