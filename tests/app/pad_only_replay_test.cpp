// A whole run with the gamepad alone: from launch through every screen to the app's end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/replay_runner.h"
#include "app/replay_script.h"
#include "app/replay_session.h"
#include "engine/native_services.h"
#include "game/game.h"
#include "game/settings_panel.h"
#include "replay_test_support.h"

namespace {

const std::string kScript =
    std::string(QUARROX_SOURCE_DIR) + "/tests/app/scripts/pad_only_launch_to_quit.json";

TEST(PadOnlyReplay, GoesFromLaunchThroughEveryScreenToTheEnd) {
  // Nothing but the pad: no touch, no key, no answer given to the alert from outside.
  auto doc = nlohmann::json::parse(replay_test::readFile(kScript));
  for (const auto& in : doc["input"]) ASSERT_TRUE(in.contains("pad")) << in.dump();

  auto parsed = app::readScript(kScript);
  ASSERT_TRUE(parsed.script) << parsed.error;
  std::string error;
  auto session = app::HeadlessSession::create({.assetsDir = QUARROX_TEST_ASSETS}, error);
  ASSERT_TRUE(session) << error;
  auto& g = session->game();
  auto& eng = g.eng();

  // Each step the run goes through, looked at every 50 ms of app time (which runs in the pause).
  std::vector<std::string> steps;
  engine::ScopedTimer look = eng.appTimer().every(50, [&] {
    std::string step = game::screenName(g.currentScreen());
    if (g.pause.overlay) step += ", paused";
    if (g.settingsPanel) step += ", settings";
    if (eng.native().alertOpen()) step += ", alert";
    if (steps.empty() || steps.back() != step) steps.push_back(step);
  });
  std::ostringstream log;
  EXPECT_EQ(app::runReplay(g, *parsed.script, nullptr, log), 0) << log.str();
  EXPECT_TRUE(eng.exitRequested()) << "the run never reached the alert's Exit";
  EXPECT_LT(eng.now(), parsed.script->until);

  const std::vector<std::string> expected{
      game::screenName(game::Screen::Splash),
      game::screenName(game::Screen::Menu),
      game::screenName(game::Screen::Instructions),
      game::screenName(game::Screen::Menu),  // B went back
      game::screenName(game::Screen::Instructions),
      game::screenName(game::Screen::Countdown),
      game::screenName(game::Screen::Scene),
      std::string(game::screenName(game::Screen::Scene)) + ", paused",
      std::string(game::screenName(game::Screen::Scene)) + ", paused, settings",
      std::string(game::screenName(game::Screen::Scene)) + ", paused",
      game::screenName(game::Screen::Scene),  // a tap of A went on
      game::screenName(game::Screen::Promotion),
      game::screenName(game::Screen::GameOver),
      game::screenName(game::Screen::AdBreak),  // A: play again
      game::screenName(game::Screen::Countdown),
      game::screenName(game::Screen::Scene),
      game::screenName(game::Screen::Promotion),
      game::screenName(game::Screen::GameOver),
      game::screenName(game::Screen::AdBreak),  // B: home
      game::screenName(game::Screen::Menu),
      std::string(game::screenName(game::Screen::Menu)) + ", settings",  // the gear, B back
      game::screenName(game::Screen::Menu),
      game::screenName(game::Screen::Scores),  // the trophy, and back with B
      game::screenName(game::Screen::Menu),
      game::screenName(game::Screen::Instructions),
      game::screenName(game::Screen::Countdown),
      game::screenName(game::Screen::Scene),
      game::screenName(game::Screen::Promotion),
      game::screenName(game::Screen::GameOver),
      std::string(game::screenName(game::Screen::GameOver)) + ", alert",
      game::screenName(game::Screen::GameOver),                           // B dismissed it
      std::string(game::screenName(game::Screen::GameOver)) + ", alert",  // then "Exit"
  };
  EXPECT_EQ(steps, expected);
}

}  // namespace
