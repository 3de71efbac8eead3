#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/replay_runner.h"
#include "app/replay_script.h"
#include "app/replay_session.h"
#include "game/game.h"
#include "replay_test_support.h"

using nlohmann::json;
using replay_test::callsNamed;
using replay_test::nodesWith;

namespace {

// Splash until 2000 ms, then the main menu; its play button (centred at 235, 260) leads to the
// instructions, whose play button (same place) starts the countdown at 3050 ms.
constexpr const char* kMenuToCountdown = R"({
  "until": 6700,
  "input": [
    {"t": 2500, "touch": "began", "id": 1, "x": 235, "y": 260},
    {"t": 2550, "touch": "ended", "id": 1, "x": 235, "y": 260},
    {"t": 3000, "touch": "began", "id": 2, "x": 235, "y": 260},
    {"t": 3050, "touch": "ended", "id": 2, "x": 235, "y": 260}
  ],
  "snapshots": [1999, 2001, 2600, 3100, 4100, 6100, 6600]
})";

class ReplayTrace : public testing::Test {
 protected:
  // Runs the script with a trace and gives the trace's text.
  std::string run(const std::string& script, std::vector<std::string> extra = {}) {
    std::string path = dir.file("script.json");
    replay_test::writeFile(path, script);
    std::string trace = dir.file("trace-" + std::to_string(runs++) + ".jsonl");
    std::vector<std::string> args{"--replay", path, "--trace", trace};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(replay_test::runQuarrox(args), 0);
    return replay_test::readFile(trace);
  }
  std::vector<json> lines(const std::string& text) {
    std::vector<json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
  }
  replay_test::TempFolder dir;
  int runs = 0;
};

TEST_F(ReplayTrace, MenuToCountdownHoldsTheScreensAndTheirCalls) {
  auto trace = lines(run(kMenuToCountdown));
  ASSERT_EQ(trace.size(), 7u);
  for (auto& line : trace) {
    for (const char* key : {"t", "stage", "channels", "calls", "game"})
      EXPECT_TRUE(line.contains(key)) << key;
    EXPECT_EQ(line["stage"]["type"], "stage");
  }

  // 1999: the splash with its loader animation.
  const json& splash = trace[0];
  EXPECT_EQ(splash["t"], 1999);
  auto splashImage = nodesWith(splash, "file", "images/splash.png");
  ASSERT_EQ(splashImage.size(), 1u);
  EXPECT_EQ(splashImage[0]["x"], 240);
  EXPECT_EQ(splashImage[0]["y"], 160);
  auto loader = nodesWith(splash, "file", "images/loader.png");
  ASSERT_EQ(loader.size(), 1u);
  EXPECT_EQ(loader[0]["type"], "sprite");
  EXPECT_EQ(loader[0]["y"], 235);
  EXPECT_TRUE(nodesWith(splash, "file", "images/background-free.png").empty());
  EXPECT_TRUE(callsNamed(splash, "play").empty());
  EXPECT_TRUE(splash["game"]["lives"].is_null());
  EXPECT_TRUE(splash["game"]["ship"].is_null());

  // 2001: the main menu, its music on channel 1, the title fading in.
  const json& menu = trace[1];
  EXPECT_TRUE(nodesWith(menu, "file", "images/splash.png").empty());
  EXPECT_TRUE(nodesWith(menu, "file", "images/loader.png").empty());
  EXPECT_EQ(nodesWith(menu, "file", "images/background-free.png").size(), 1u);
  auto title = nodesWith(menu, "file", "images/namebrighter.png");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0]["w"], 476);
  EXPECT_EQ(title[0]["h"], 134);
  EXPECT_EQ(title[0]["y"], 100);
  EXPECT_LT(title[0]["alpha"].get<double>(), 0.05);
  auto badge = nodesWith(menu, "file", "images/lite.png");
  ASSERT_EQ(badge.size(), 1u);
  EXPECT_EQ(badge[0]["x"], 400);
  EXPECT_EQ(badge[0]["y"], 200);
  EXPECT_FALSE(nodesWith(menu, "file", "images/button-up.png").empty());
  EXPECT_FALSE(nodesWith(menu, "type", "particles").empty()) << "the aurora effect";
  auto music = callsNamed(menu, "play");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0]["channel"], 1);
  EXPECT_EQ(music[0]["file"], "sound/bgm1.wav");
  EXPECT_EQ(music[0]["loops"], -1);
  EXPECT_EQ(music[0]["accepted"], true);
  EXPECT_EQ(menu["channels"]["1"]["state"], "playing");
  EXPECT_EQ(menu["channels"]["1"]["file"], "sound/bgm1.wav");

  // 2600: the instructions; the click on channel 4, the menu music plays on.
  const json& instructions = trace[2];
  EXPECT_EQ(nodesWith(instructions, "file", "images/instruction-3d-dimmed2.png").size(), 1u);
  for (const char* gone : {"images/background-free.png", "images/namebrighter.png",
                           "images/lite.png", "images/music-up.png"})
    EXPECT_TRUE(nodesWith(instructions, "file", gone).empty()) << gone;
  EXPECT_TRUE(nodesWith(instructions, "type", "particles").empty());
  auto click = callsNamed(instructions, "play");
  ASSERT_EQ(click.size(), 1u);
  EXPECT_EQ(click[0]["channel"], 4);
  EXPECT_EQ(click[0]["t"], 2550);  // input due at t is handled at t, before the rest of t
  EXPECT_EQ(instructions["channels"]["1"]["state"], "playing");

  // 3100: the countdown's "3" over its turned backdrop; the beep, then the music resumed.
  const json& three = trace[3];
  EXPECT_TRUE(nodesWith(three, "file", "images/instruction-3d-dimmed2.png").empty());
  auto backdrop = nodesWith(three, "file", "images/background1.png");
  ASSERT_EQ(backdrop.size(), 1u);
  EXPECT_EQ(backdrop[0]["w"], 380);
  EXPECT_EQ(backdrop[0]["h"], 570);
  EXPECT_EQ(backdrop[0]["rotation"], -90);
  auto text = nodesWith(three, "text", "3");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0]["x"], 240);
  EXPECT_EQ(text[0]["y"], 160);
  auto beep = callsNamed(three, "play");
  ASSERT_EQ(beep.size(), 1u);
  EXPECT_EQ(beep[0]["channel"], 16);
  EXPECT_EQ(beep[0]["t"], 3050);
  ASSERT_EQ(callsNamed(three, "resume").size(), 1u);
  EXPECT_EQ(callsNamed(three, "resume")[0]["channel"], 1);
  EXPECT_TRUE(three["game"]["score"].is_null());

  // 4100: "2" with its beep.
  const json& two = trace[4];
  EXPECT_EQ(nodesWith(two, "text", "2").size(), 1u);
  ASSERT_EQ(callsNamed(two, "play").size(), 1u);
  EXPECT_EQ(callsNamed(two, "play")[0]["channel"], 16);

  // 6100: "Play!": the last beep, then the game music replaces the menu music.
  const json& play = trace[5];
  EXPECT_EQ(nodesWith(play, "text", "Play!").size(), 1u);
  std::vector<std::pair<std::string, int>> order;
  for (auto& c : play["calls"])
    if (c.contains("channel") && c["t"] >= 6000) order.emplace_back(c["call"], c["channel"]);
  EXPECT_EQ(order, (std::vector<std::pair<std::string, int>>{
                       {"play", 16}, {"stop", 2}, {"play", 2}, {"pause", 1}}));
  EXPECT_EQ(play["channels"]["1"]["state"], "paused");
  EXPECT_EQ(play["channels"]["2"]["state"], "playing");
  EXPECT_EQ(play["channels"]["2"]["file"], "sound/bgm2.wav");

  // 6600: the countdown is gone and a game has begun with three lives and a score of 0.
  const json& scene = trace[6];
  EXPECT_TRUE(nodesWith(scene, "text", "Play!").empty());
  EXPECT_TRUE(nodesWith(scene, "file", "images/background1.png").empty());
  EXPECT_EQ(scene["game"]["lives"], 3);
  EXPECT_EQ(scene["game"]["score"], 0);
  EXPECT_EQ(scene["game"]["highScore"], 0);
  EXPECT_FALSE(scene["game"]["ship"].is_null());
  auto saves = callsNamed(scene, "save");
  ASSERT_FALSE(saves.empty());
  EXPECT_EQ(saves[0]["file"], "savedData.txt");
  EXPECT_EQ(saves[0]["record"]["lastHighScore"], 0);
}

// Through the menus into a game, thrusting, firing and steering for a while.
constexpr const char* kIntoAGame = R"({
  "clock": 1767225642,
  "until": 30000,
  "input": [
    {"t": 2500, "touch": "began", "id": 1, "x": 235, "y": 260},
    {"t": 2550, "touch": "ended", "id": 1, "x": 235, "y": 260},
    {"t": 3000, "touch": "began", "id": 1, "x": 235, "y": 260},
    {"t": 3050, "touch": "ended", "id": 1, "x": 235, "y": 260},
    {"t": 8000, "touch": "began", "id": 3, "x": 420, "y": 270},
    {"t": 8100, "touch": "began", "id": 4, "x": 60, "y": 280},
    {"t": 8300, "touch": "moved", "id": 4, "x": 100, "y": 280},
    {"t": 9000, "touch": "moved", "id": 4, "x": 30, "y": 282},
    {"t": 12000, "touch": "ended", "id": 3, "x": 420, "y": 270},
    {"t": 12500, "touch": "ended", "id": 4, "x": 30, "y": 282},
    {"t": 13000, "touch": "began", "id": 5, "x": 360, "y": 280},
    {"t": 20000, "touch": "ended", "id": 5, "x": 360, "y": 280}
  ],
  "snapshots": [0, 2000, 3050, 3051, 6550, 8000, 8500, 9000, 10000, 12000, 14000, 17000, 20000,
                25000, 30000]
})";

TEST_F(ReplayTrace, TheSameScriptGivesTheSameTraceByteForByte) {
  std::string first = run(kIntoAGame);
  std::string second = run(kIntoAGame);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(lines(first).size(), 15u);
  EXPECT_TRUE(first == second) << "the traces differ";
  // A data folder of its own (the run above each had a fresh temporary one) changes nothing.
  EXPECT_TRUE(run(kIntoAGame, {"--data-dir", dir.file("data")}) == first);
}

// A replay fills the table of best games as a player would, with the default initials where
// nobody typed any, and the initials typed where a script types them.
TEST_F(ReplayTrace, WholeGamesOfAReplayFillTheTable) {
  std::string script = replay_test::readFile(std::string(QUARROX_SOURCE_DIR) +
                                             "/tests/app/replays/touch_three_games.json");
  auto doc = json::parse(script);
  doc.erase("snapshots");
  // Typed on the first game-over screen, before its play again at 98000 ms.
  doc["input"].push_back({{"t", 97000}, {"text", "zq"}});
  std::stable_sort(doc["input"].begin(), doc["input"].end(),
                   [](const json& a, const json& b) { return a["t"] < b["t"]; });
  run(doc.dump(), {"--data-dir", dir.file("data")});
  auto table = json::parse(replay_test::readFile(dir.file("data/scores.json")))["scores"];
  ASSERT_EQ(table.size(), 2u) << table;
  EXPECT_EQ(table[0]["score"], 380);
  EXPECT_EQ(table[0]["initials"], "ZQA");
  EXPECT_EQ(table[1]["score"], 70);
  EXPECT_EQ(table[1]["initials"], "ZQA");  // the initials used last
}

TEST_F(ReplayTrace, NumbersAreRoundedAndScreenshotsWritten) {
  std::string shot = dir.file("menu.png");
  std::string text = run(R"({"until": 2100, "snapshots": [2100],
      "screenshots": [{"t": 2100, "file": ")" +
                         shot + R"("}]})");
  auto trace = lines(text);
  ASSERT_EQ(trace.size(), 1u);
  // No number in the trace has more than three decimals.
  std::vector<json> nodes;
  for (auto& child : trace[0]["stage"]["children"]) replay_test::flatten(child, nodes);
  ASSERT_GT(nodes.size(), 5u);
  for (auto& n : nodes)
    for (const char* key : {"x", "y", "rotation", "xScale", "yScale", "alpha", "w", "h"}) {
      ASSERT_TRUE(n.contains(key)) << key;
      double v = n[key].get<double>();
      EXPECT_NEAR(v * 1000, std::round(v * 1000), 1e-6) << key << " " << v;
    }
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

// Into a game that is left alone until its last life is lost, then the game-over screen's exit
// button (centred at 176, 288) and "Exit", the third button of the prompt: the run ends there.
// The exit is tried every 20 s from 62 s on, so a game that lasts a little longer still ends.
std::string untilTheAppEnds() {
  json s = json::parse(R"({"until": 130000, "input": [
    {"t": 2500, "touch": "began", "id": 1, "x": 235, "y": 260},
    {"t": 2550, "touch": "ended", "id": 1, "x": 235, "y": 260},
    {"t": 3000, "touch": "began", "id": 1, "x": 235, "y": 260},
    {"t": 3050, "touch": "ended", "id": 1, "x": 235, "y": 260}]})");
  for (int t = 62000; t < 130000; t += 20000) {
    s["input"].push_back({{"t", t}, {"touch", "began"}, {"id", 2}, {"x", 176}, {"y", 288}});
    s["input"].push_back({{"t", t + 100}, {"touch", "ended"}, {"id", 2}, {"x", 176}, {"y", 288}});
    s["input"].push_back({{"t", t + 1000}, {"alert", 3}});
    s["snapshots"].push_back(t + 500);
  }
  return s.dump();
}

TEST_F(ReplayTrace, AStopEndsTheRunAtThatInstantWithEveryLineBeforeIt) {
  auto parsed = app::parseScriptText(kMenuToCountdown, "script");
  ASSERT_TRUE(parsed.script) << parsed.error;
  std::string error;
  auto session = app::HeadlessSession::create({.assetsDir = QUARROX_TEST_ASSETS}, error);
  ASSERT_TRUE(session) << error;
  auto& eng = session->game().eng();
  std::ostringstream trace, log;
  int status = app::runReplay(
      session->game(), *parsed.script, &trace, log, [&] { return eng.now() > 2600; },
      [] { return "SIGTERM"; });
  // Cut short is not done: a status of its own and one line with the cause and the time.
  EXPECT_EQ(status, app::kStoppedStatus);
  const std::string said = log.str();
  EXPECT_EQ(said.rfind("quarrox: stopped by SIGTERM at 2600.", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  auto got = lines(trace.str());
  ASSERT_EQ(got.size(), 3u) << "the snapshots at 1999, 2001 and 2600";
  EXPECT_LT(eng.now(), 3100);
}

TEST_F(ReplayTrace, TheRunEndsWhenTheAppAsksToEnd) {
  testing::internal::CaptureStderr();
  auto trace = lines(run(untilTheAppEnds()));
  testing::internal::GetCapturedStderr();  // answers tried while no alert was open
  ASSERT_FALSE(trace.empty());
  ASSERT_LT(trace.size(), 4u) << "the app never ended";
  const json& last = trace.back();
  EXPECT_FALSE(nodesWith(last, "file", "images/gameoverback.png").empty());
  auto alert = callsNamed(last, "alert");
  ASSERT_EQ(alert.size(), 1u);
  EXPECT_EQ(alert[0]["title"], "RATE THIS GAME ?");
  EXPECT_EQ(alert[0]["buttons"], json::parse(R"(["OK", "Cancel", "Exit"])"));
  EXPECT_EQ(last["game"]["lives"], 0);
}

}  // namespace
