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
#include "app/soak_input.h"
#include "app/trace_node.h"
#include "app/trace_snapshot.h"
#include "game/game.h"
#include "game/recording_file.h"
#include "game/recording_player.h"
#include "game/scene.h"
#include "game/score.h"
#include "recording_test_support.h"
#include "replay_test_support.h"

namespace app {
namespace {

using namespace recording_test;

// Each soak runs in its own session with its own seed, and every recording then plays in a fresh
// session, so the only thing tying a playback to its game is the recording itself.
TEST(RecordingPlayback, TwentySoakGamesPlayBackFrameByFrame) {
  std::vector<PlayedGame> games = soakGames(11, 10);
  auto more = soakGames(12, 10);
  // The recordings and frame maps are moved, not copied, so the elements left in `more` must not
  // be read afterwards.
  games.insert(games.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
  // soakGames gives up after 4 * 60 * 60 * 60 = 864,000 frames or when its clock stops, so it can
  // return fewer games than asked for.
  ASSERT_EQ(games.size(), 20u);
  int same = 0;
  for (size_t i = 0; i < games.size(); ++i) {
    const auto& played = games[i];
    double score = 0;
    // playBack hands back -1 as the score when the playback left none, which then fails the
    // comparison below.
    Frames again = playBack(*played.recording, score);
    EXPECT_EQ(score, played.recording->finalScore) << "game " << i;
    EXPECT_FALSE(played.frames.empty()) << "game " << i;
    engine::Micros firstDifference = -1;
    // The map is ordered by time since the game began, so the first mismatch found is the
    // earliest. A frame missing from the playback counts as a mismatch too.
    for (auto& [at, print] : played.frames) {
      auto it = again.find(at);
      if (it == again.end() || it->second != print) {
        firstDifference = at;
        break;
      }
    }
    EXPECT_EQ(firstDifference, -1) << "game " << i << " differs first at " << firstDifference
                                   << " us of its " << played.frames.size() << " frames";
    // The loop above walks only the recorded frames; frames that the playback has in excess show
    // up only in this count.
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

using namespace recording_test;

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
  // The last line of the trace must already hold the final score, in the same value as the
  // recording and not in its printed form.
  EXPECT_EQ(lines.back()["game"]["score"], games[0].recording->finalScore);

  // Another build's recording, a damaged one and none at all: one line each, nothing played.
  game::GameRecording other = *games[0].recording;
  other.version = "0.0.1-other";
  ASSERT_TRUE(game::writeRecordingFile(dir.file("other.qrec"), other, error));
  // The text breaks off after the version key, so the JSON is incomplete.
  replay_test::writeFile(dir.file("damaged.qrec"), "QUARROX-GAME 1\n{\"version\":");
  for (std::string name : {"other.qrec", "damaged.qrec", "missing.qrec"}) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    status = replay_test::runQuarrox({"--play-recording", dir.file(name)});
    out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << name;
    EXPECT_EQ(out, "") << name;
    // Counting line ends holds the message to a single line without fixing its words.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << name << ": " << err;
  }
}

}  // namespace
}  // namespace app
