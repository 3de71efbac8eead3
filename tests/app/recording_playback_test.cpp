// Games recorded while the soak plays them come back exactly when their recordings play:
// the same final score and, frame by frame, the same stage and game state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/recording_runner.h"
#include "app/replay_clock.h"
#include "app/replay_session.h"
#include "app/replay_test_support.h"
#include "app/soak_input.h"
#include "app/trace_node.h"
#include "app/trace_snapshot.h"
#include "game/game.h"
#include "game/recording_file.h"
#include "game/recording_player.h"
#include "game/scene.h"
#include "game/score.h"

namespace app {
namespace {

constexpr engine::Micros kFrameUs = engine::Engine::kFrameUs;

// What the game looks like as each frame begins, as a short fingerprint (the stage and the
// game state in their trace form), keyed by game time since the game began. Where the flow
// goes after the game (the menu or another game) is the app's, not the game's.
using Frames = std::map<engine::Micros, size_t>;

size_t fingerprint(game::Game& g) {
  TraceJson state = traceGameState(g);
  state.erase("returnToMenu");
  std::string s = traceStage(g.eng().stage()).dump() + state.dump();
  return std::hash<std::string>{}(s);
}

struct PlayedGame {
  std::shared_ptr<const game::GameRecording> recording;
  Frames frames;
};

std::unique_ptr<HeadlessSession> session() {
  std::string error;
  auto s = HeadlessSession::create({.assetsDir = QUARROX_TEST_ASSETS}, error);
  EXPECT_TRUE(s) << error;
  return s;
}

// Plays the app with the soak's random input until `count` games have ended.
std::vector<PlayedGame> soakGames(uint64_t seed, size_t count) {
  std::vector<PlayedGame> games;
  auto s = session();
  game::Game& g = s->game();
  auto& eng = g.eng();
  ReplayClock clock(eng);
  SoakInput input(eng, seed);
  g.start();
  Frames frames;
  eng.addFrameHook([&] {
    if (const auto* current = g.recorder.current(); current && g.scene())
      frames[eng.nowUs() - current->start.gameUs] = fingerprint(g);
  });
  for (int64_t frame = 1; games.size() < count && frame < 60 * 60 * 60; ++frame) {
    engine::Micros frameAt = frame * kFrameUs;
    while (auto due = input.nextDue()) {
      if (*due > frameAt) break;
      if (!clock.runToJustBefore(*due)) break;
      input.applyDue(*due);
    }
    if (!clock.runTo(frameAt)) break;
    if (g.finishedRecording && (games.empty() || games.back().recording != g.finishedRecording)) {
      games.push_back({g.finishedRecording, std::move(frames)});
      frames.clear();
    }
    input.plan(frameAt);
  }
  return games;
}

// Plays one recording in a fresh app, fingerprinting the same frames.
Frames playBack(const game::GameRecording& recording, double& score) {
  auto s = session();
  game::Game& g = s->game();
  auto& eng = g.eng();
  ReplayClock clock(eng);
  g.start();
  engine::Micros t = 0;
  while (g.currentScreen() != game::Screen::Menu && t < 10'000'000) clock.runTo(t += kFrameUs);
  EXPECT_EQ(game::startPlayback(g, std::make_shared<const game::GameRecording>(recording),
                                game::PlayMode::Headless),
            "");
  Frames frames;
  eng.addFrameHook([&] {
    if (g.player && g.player->started() && g.scene())
      frames[eng.nowUs() - g.player->startedAtGameUs()] = fingerprint(g);
  });
  const engine::Micros until = t + recording.lengthUs + 10'000'000;
  while (g.watching() && t < until) clock.runTo(t += kFrameUs);
  EXPECT_FALSE(g.watching());
  score = g.playbackScore.value_or(-1);
  return frames;
}

TEST(RecordingPlayback, TwentySoakGamesPlayBackFrameByFrame) {
  std::vector<PlayedGame> games = soakGames(11, 10);
  auto more = soakGames(12, 10);
  games.insert(games.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
  ASSERT_EQ(games.size(), 20u);
  int same = 0;
  for (size_t i = 0; i < games.size(); ++i) {
    const auto& played = games[i];
    double score = 0;
    Frames again = playBack(*played.recording, score);
    EXPECT_EQ(score, played.recording->finalScore) << "game " << i;
    EXPECT_FALSE(played.frames.empty()) << "game " << i;
    engine::Micros firstDifference = -1;
    for (auto& [at, print] : played.frames) {
      auto it = again.find(at);
      if (it == again.end() || it->second != print) {
        firstDifference = at;
        break;
      }
    }
    EXPECT_EQ(firstDifference, -1) << "game " << i << " differs first at " << firstDifference
                                   << " us of its " << played.frames.size() << " frames";
    EXPECT_EQ(again.size(), played.frames.size()) << "game " << i;
    if (firstDifference == -1 && score == played.recording->finalScore &&
        again.size() == played.frames.size())
      ++same;
  }
  EXPECT_EQ(same, 20);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST(RecordingCommand, PlaysOnTheSimulatedClockAndEndsWithTheScore) {
  auto games = soakGames(11, 1);
  ASSERT_EQ(games.size(), 1u);
  replay_test::TempFolder dir;
  std::string file = dir.file("one.qrec"), trace = dir.file("trace.jsonl");
  std::string error;
  ASSERT_TRUE(game::writeRecordingFile(file, *games[0].recording, error)) << error;

  testing::internal::CaptureStdout();
  int status = replay_test::runQuarrox({"--play-recording", file, "--trace", trace});
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "recording: score " + game::scoreText(games[0].recording->finalScore) + "\n");
  auto lines = replay_test::readTrace(trace);
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines.back()["game"]["score"], games[0].recording->finalScore);

  // Another build's recording, a damaged one and none at all: one line each, nothing played.
  game::GameRecording other = *games[0].recording;
  other.version = "0.0.1-other";
  ASSERT_TRUE(game::writeRecordingFile(dir.file("other.qrec"), other, error));
  replay_test::writeFile(dir.file("damaged.qrec"), "QUARROX-GAME 1\n{\"version\":");
  for (std::string name : {"other.qrec", "damaged.qrec", "missing.qrec"}) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    status = replay_test::runQuarrox({"--play-recording", dir.file(name)});
    out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << name;
    EXPECT_EQ(out, "") << name;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << name << ": " << err;
  }
}

}  // namespace
}  // namespace app
