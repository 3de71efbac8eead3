#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "app/replay_session.h"
#include "app/soak_checks.h"
#include "app/soak_runner.h"
#include "app/stop_signals.h"
#include "engine/display_types.h"
#include "game/game.h"
#include "game/score_table.h"
#include "replay_test_support.h"

namespace {

TEST(SoakRun, PlaysWholeGamesAndAnswersTheExitPrompt) {
  replay_test::TempFolder data;
  std::string error;
  app::SoakReport r = app::runSoak(
      {.seed = 4, .minutes = 6, .assetsDir = QUARROX_TEST_ASSETS, .dataDir = data.path()}, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(r.failures, 0) << r.failure << " at " << r.failureAt;
  EXPECT_GE(r.gamesPlayed, 2);
  EXPECT_GT(r.touches, 300);
  EXPECT_GT(r.alertAnswers, 0);
  EXPECT_DOUBLE_EQ(r.appMinutes, 6);
  EXPECT_TRUE(std::filesystem::exists(data.file("savedData.txt")));
  // Its finished games fill the table as a player's would, with initials of three letters
  // (the default ones unless a random tap stepped them), best first and never above the best.
  std::ifstream scores(data.file("scores.json"));
  auto table = game::scoreTableFrom(nlohmann::json::parse(scores, nullptr, false));
  ASSERT_TRUE(table);
  ASSERT_FALSE(table->empty());
  std::ifstream record(data.file("savedData.txt"));
  EXPECT_LE(table->front().score, nlohmann::json::parse(record)["lastHighScore"].get<double>());
}

TEST(SoakRun, TheSummaryIsOneLine) {
  std::ostringstream out, err;
  int status =
      app::runSoakCommand({.seed = 2, .minutes = 0.5, .assetsDir = QUARROX_TEST_ASSETS}, out, err);
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_EQ(out.str().rfind("soak seed 2: games played ", 0), 0u) << out.str();
  EXPECT_NE(out.str().find(", app minutes 0.50, wall seconds "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(", failures 0\n"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "");
}

// A run a signal ended early has not done what was asked: it says so in one line, naming the
// signal and the app time reached, and its status is not 0 (128 + the signal from the command).
TEST(SoakRun, AStopSignalEndsTheRunEarlyWithALineAndANonZeroStatus) {
  app::StopSignals::install();
  std::raise(SIGTERM);  // handled: the process goes on
  ASSERT_TRUE(app::StopSignals::raised());
  EXPECT_STREQ(app::StopSignals::name(), "SIGTERM");
  EXPECT_EQ(app::StopSignals::exitStatus(), 128 + SIGTERM);
  std::ostringstream out, err;
  int status = app::runSoakCommand({.seed = 2,
                                    .minutes = 60,
                                    .assetsDir = QUARROX_TEST_ASSETS,
                                    .stop = app::StopSignals::raised,
                                    .stopCause = app::StopSignals::name},
                                   out, err);
  EXPECT_EQ(status, app::kStoppedStatus);
  EXPECT_NE(out.str().find(", app minutes 0.00, "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("failures 0 (stopped early by a signal)\n"), std::string::npos)
      << out.str();
  EXPECT_EQ(err.str(), "quarrox: soak stopped by SIGTERM at app time 0.000 ms (seed 2)\n");
}

// Every save that did not reach the disk is a failure of the run, even when the record that
// stays on disk still looks right. A child process whose file size limit is 0 stands in for a
// full disk.
TEST(SoakRun, EverySaveThatFailedCountsAsAFailure) {
  replay_test::TempFolder data;
  // The record of an earlier run stays on disk, so the checks of the file alone see nothing.
  replay_test::writeFile(data.file("savedData.txt"), R"({"lastHighScore": 0})");
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {0, 0};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::ostringstream out, err;
    int status = app::runSoakCommand(
        {.seed = 4, .minutes = 1.5, .assetsDir = QUARROX_TEST_ASSETS, .dataDir = data.path()}, out,
        err);
    bool counted = out.str().find("failures 0") == std::string::npos &&
                   err.str().find("a save of the record failed (") != std::string::npos;
    ::_exit(status == 1 && counted ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the soak should have failed, counting the failed saves";
}

TEST(SoakRun, AStopMidGameKeepsTheRecordTheGameSaved) {
  replay_test::TempFolder data;
  std::string error;
  int polls = 0;
  app::SoakReport r = app::runSoak({.seed = 4,
                                    .minutes = 60,
                                    .assetsDir = QUARROX_TEST_ASSETS,
                                    .dataDir = data.path(),
                                    .stop = [&] { return ++polls > 100000; }},
                                   error);
  ASSERT_EQ(error, "");
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.failures, 0) << r.failure;
  EXPECT_GT(r.appMinutes, 0);
  EXPECT_LT(r.appMinutes, 60);
  EXPECT_GE(r.gamesPlayed, 1);
  EXPECT_TRUE(std::filesystem::exists(data.file("savedData.txt")));
}

class SoakChecksTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    session = app::HeadlessSession::create(
        {.assetsDir = QUARROX_TEST_ASSETS, .dataDir = data.path()}, error);
    ASSERT_TRUE(session) << error;
    session->game().start();
    session->game().eng().advance(2100);  // the main menu is up
  }
  game::Game& g() { return session->game(); }
  replay_test::TempFolder data;
  std::unique_ptr<app::HeadlessSession> session;
};

TEST_F(SoakChecksTest, FindALeftoverOfAnotherScreen) {
  app::SoakChecks checks(g(), data.file("savedData.txt"));
  EXPECT_EQ(checks.afterFrame(), "");
  g().eng().addNaturalImage(g().eng().stage(), "images/gameoverback.png", 240, 160);
  EXPECT_EQ(checks.afterFrame(),
            "objects of the main menu and the game-over screen on the stage together");
}

TEST_F(SoakChecksTest, FindAFallingHighScoreAndADamagedRecord) {
  app::SoakChecks checks(g(), data.file("savedData.txt"));
  g().record.highScore = 500;
  EXPECT_EQ(checks.afterFrame(), "");
  g().record.highScore = 480;
  EXPECT_EQ(checks.afterFrame(), "the high score fell from 500 to 480");

  replay_test::writeFile(data.file("savedData.txt"), R"({"lastHighScore": 300})");
  EXPECT_EQ(checks.checkRecord(), "");
  replay_test::writeFile(data.file("savedData.txt"), R"({"lastHighScore": 200})");
  EXPECT_EQ(checks.checkRecord(), "the saved high score fell from 300 to 200");
  replay_test::writeFile(data.file("savedData.txt"), R"({"lastHighSc)");
  EXPECT_EQ(checks.checkRecord(), "the saved record does not parse as a table: {\"lastHighSc");
}

}  // namespace
