#pragma once
// Soak games with their recordings, and recordings played back, for the recording tests.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/replay_clock.h"
#include "app/replay_session.h"
#include "app/soak_input.h"
#include "app/trace_node.h"
#include "app/trace_snapshot.h"
#include "game/game.h"
#include "game/recording_player.h"
#include "game/scene.h"

namespace recording_test {

using app::HeadlessSession;
using app::ReplayClock;
using app::SoakInput;
using app::traceGameState;
using app::TraceJson;
using app::traceStage;

constexpr engine::Micros kFrameUs = engine::Engine::kFrameUs;

// What the game looks like as each frame begins, as a short fingerprint (the stage and the
// game state in their trace form), keyed by game time since the game began. Where the flow
// goes after the game (the menu or another game) is the app's, not the game's.
using Frames = std::map<engine::Micros, size_t>;

inline size_t fingerprint(game::Game& g) {
  TraceJson state = traceGameState(g);
  state.erase("returnToMenu");
  std::string s = traceStage(g.eng().stage()).dump() + state.dump();
  return std::hash<std::string>{}(s);
}

// Every third frame of the game is kept: the same frames whenever the game began (it began at
// the same point in a frame both times), at a third of the cost; a game that went another way
// stays another way, so its kept frames show it.
inline void sample(Frames& frames, engine::Micros sinceStart, engine::Micros startUs,
                   game::Game& g) {
  const engine::Micros frame = (sinceStart + startUs % kFrameUs) / kFrameUs;
  if (frame % 3 == 0) frames[sinceStart] = fingerprint(g);
}

struct PlayedGame {
  std::shared_ptr<const game::GameRecording> recording;
  Frames frames;
};

inline std::unique_ptr<HeadlessSession> session(const std::string& dataDir = "") {
  std::string error;
  auto s = HeadlessSession::create(
      {.assetsDir = QUARROX_TEST_ASSETS, .dataDir = dataDir, .recordCalls = true}, error);
  EXPECT_TRUE(s) << error;
  return s;
}

// Plays the app with the soak's random input until `count` games have ended.
inline std::vector<PlayedGame> soakGames(uint64_t seed, size_t count) {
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
      sample(frames, eng.nowUs() - current->start.gameUs, current->start.gameUs, g);
  });
  for (int64_t frame = 1; games.size() < count && frame < 4 * 60 * 60 * 60; ++frame) {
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
inline Frames playBack(const game::GameRecording& recording, double& score) {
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
      sample(frames, eng.nowUs() - g.player->startedAtGameUs(), g.player->startedAtGameUs(), g);
  });
  const engine::Micros until = t + recording.lengthUs + 10'000'000;
  while (g.watching() && t < until) clock.runTo(t += kFrameUs);
  EXPECT_FALSE(g.watching());
  score = g.playbackScore.value_or(-1);
  return frames;
}

}  // namespace recording_test
