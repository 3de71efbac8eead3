// The player's settings file, and what each setting changes as the player sees and hears it.
#include <fstream>
#include <sstream>

#include "game/channel_plan.h"
#include "game/player_settings_file.h"
#include "game/screen_countdown.h"
#include "scene_fixture.h"
#include "shell_fixture.h"

namespace {

using nlohmann::json;

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p) << text;
}
std::vector<std::string> keptAside(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0)
      out.push_back(e.path().filename().string());
  return out;
}

class SettingsFileTest : public shell_test::ShellTest {
 protected:
  std::filesystem::path folder() { return g().settings.dataDir; }
  // A game started over a settings file with this text (none for nullptr).
  game::Game& startWith(const char* text) {
    auto& game = make([](game::GameSettings& s) { s.showSplash = false; });
    if (text) writeFile(folder() / game::kSettingsFile, text);
    game.start();
    eng().advance(0);
    return game;
  }
};

TEST_F(SettingsFileTest, WhatTheFileHoldsIsInForceAndWrittenBackWithItsUnknownKeys) {
  struct Case {
    const char* file;
    json inForce;        // what settingsInForce() shows of it (only the keys given)
    json writtenBack;    // the file after a save, parsed
    bool copyKeptAside;  // a value it could not use
  };
  const Case cases[] = {
      // Nothing at all: every default, and a save writes no key.
      {nullptr,
       {{"musicVolume", 100},
        {"effectsVolume", 100},
        {"haptics", true},
        {"reduceMotion", false},
        {"edgeControls", false},
        {"leftHanded", false}},
       json::object(),
       false},
      // Every key set, and a key of another version kept as it was.
      {R"({"musicVolume": 40, "effectsVolume": 0, "haptics": false, "reduceMotion": true,
           "edgeControls": true, "leftHanded": true, "keys": {"fire": "a"},
           "pad": {"thrust": "righttrigger"}, "colourBlind": {"mode": 2}})",
       {{"musicVolume", 40},
        {"effectsVolume", 0},
        {"haptics", false},
        {"reduceMotion", true},
        {"edgeControls", true},
        {"leftHanded", true},
        {"keys", {{"fire", "a"}}},
        {"pad", {{"thrust", "righttrigger"}}}},
       {{"musicVolume", 40},
        {"effectsVolume", 0},
        {"haptics", false},
        {"reduceMotion", true},
        {"edgeControls", true},
        {"leftHanded", true},
        {"keys", {{"fire", "a"}}},
        {"pad", {{"thrust", "righttrigger"}}},
        {"colourBlind", {{"mode", 2}}}},
       false},
      // Wrong types and names: their defaults, the rest as read; the file is copied aside.
      {R"({"musicVolume": "loud", "effectsVolume": 250, "haptics": 0, "leftHanded": true,
           "keys": {"fire": "no such key", "left": "a", "dance": "x"}, "pad": "start"})",
       {{"musicVolume", 100},
        {"effectsVolume", 100},
        {"haptics", true},
        {"leftHanded", true},
        {"keys", {{"left", "a"}, {"dance", "x"}}},
        {"pad", json::object()}},
       {{"leftHanded", true}, {"keys", {{"left", "a"}, {"dance", "x"}}}},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(no file)");
    auto& game = startWith(c.file);
    json inForce = game::settingsInForce(game);
    for (auto& [key, value] : c.inForce.items()) EXPECT_EQ(inForce[key], value) << key;
    EXPECT_EQ(keptAside(folder()).size(), c.copyKeptAside ? 1u : 0u);
    if (c.copyKeptAside) {
      EXPECT_EQ(readFile(folder() / keptAside(folder())[0]), c.file) << "kept as it was";
    }
    game::savePlayerSettings(game);
    EXPECT_EQ(json::parse(readFile(folder() / game::kSettingsFile)), c.writtenBack);
    // The next case starts in an empty folder.
    const auto used = folder();
    TearDown();
    for (auto& e : std::filesystem::directory_iterator(used)) std::filesystem::remove_all(e);
  }
}

TEST_F(SettingsFileTest, ADamagedFileIsKeptAsideInOneLineAndTheGameStartsFromDefaults) {
  const char* damaged = R"({"musicVolume": 30, "haptics": fal)";
  testing::internal::CaptureStderr();
  auto& game = startWith(damaged);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("settings.json"), std::string::npos) << said;
  EXPECT_EQ(game::settingsInForce(game)["musicVolume"], 100);
  ASSERT_EQ(keptAside(folder()).size(), 1u);
  EXPECT_EQ(readFile(folder() / keptAside(folder())[0]), damaged);
  // A later save puts a good file in its place; the damaged one stays where it was kept.
  game.playerSettings.musicVolume = 30;
  game::savePlayerSettings(game);
  EXPECT_EQ(json::parse(readFile(folder() / game::kSettingsFile)), json({{"musicVolume", 30}}));
  EXPECT_EQ(keptAside(folder()).size(), 1u);
}

TEST_F(SettingsFileTest, ABadValueIsNamedInOneLine) {
  testing::internal::CaptureStderr();
  startWith(R"({"musicVolume": -5, "keys": {"fire": 7}})");
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("musicVolume"), std::string::npos) << said;
  EXPECT_NE(said.find("keys.fire"), std::string::npos) << said;
}

// `heard` is a channel's volume times the player's music or effects level, 0 while paused; the
// menu's toggle still silences and restores the music, and the level the player chose stays.
TEST_F(SettingsFileTest, ChannelsAreHeardAtTheVolumesThePlayerChose) {
  auto& game = startWith(R"({"musicVolume": 50, "effectsVolume": 30})");
  auto& audio = eng().audio();
  EXPECT_EQ(channel(game::channel::kMenuMusic), engine::ChannelState::Playing);
  EXPECT_DOUBLE_EQ(audio.volume(game::channel::kMenuMusic), 1);
  EXPECT_DOUBLE_EQ(audio.heard(game::channel::kMenuMusic), 0.5);

  auto* menu = game.flow.shown<game::MenuScreen>();
  tap(menu->playButton);  // on: the click sounds at the effects level
  EXPECT_DOUBLE_EQ(audio.heard(game::channel::kButtonClick), 0.3);
  EXPECT_DOUBLE_EQ(audio.heard(game::channel::kMenuMusic), 0.5);
  eng().advance(500);
  tap(menu->playButton);  // off
  EXPECT_DOUBLE_EQ(audio.heard(game::channel::kMenuMusic), 0);
  EXPECT_EQ(game::settingsInForce(game)["musicVolume"], 50);
  eng().advance(500);
  tap(menu->playButton);  // on again: back at the level chosen
  EXPECT_DOUBLE_EQ(audio.heard(game::channel::kMenuMusic), 0.5);

  // The game music at "Play!" plays at the toggle's 0.5, heard at half of it.
  menuToCountdown();
  eng().advance(3000);
  EXPECT_DOUBLE_EQ(audio.volume(game::channel::kGameMusic), 0.5);
  EXPECT_DOUBLE_EQ(audio.heard(game::channel::kGameMusic), 0.25);
  EXPECT_DOUBLE_EQ(audio.heard(game::channel::kMenuMusic), 0) << "paused";
  EXPECT_DOUBLE_EQ(audio.heard(game::channel::kCountdownBeep), 0.3);

  // Changed while it plays, the level applies at once and the game's volumes stay as they are.
  game.playerSettings.musicVolume = 0;
  game::savePlayerSettings(game);
  EXPECT_DOUBLE_EQ(audio.heard(game::channel::kGameMusic), 0);
  EXPECT_DOUBLE_EQ(audio.volume(game::channel::kGameMusic), 0.5);
}

class SettingsInPlayTest : public game::test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    buildQuietScene();
    eng().devices().padConnected(true);
    eng().devices().rumbleMotor = [this](double, int) { return ++rumbles, true; };
  }
  void TearDown() override {
    eng().devices().rumbleMotor = nullptr;
    SceneTest::TearDown();
  }
  // A still rock on the ship; the hit comes with the next frame. Then the stage's positions
  // over the next half second.
  std::vector<std::pair<double, double>> hitAndWatchStage() {
    auto rock = addRock(shipImage().x, shipImage().y);
    std::vector<std::pair<double, double>> seen;
    for (int i = 0; i < 30; ++i) {
      nextFrame();
      seen.emplace_back(eng().stage().x, eng().stage().y);
    }
    // Out of the way again, so the ship can come back.
    rock->sprite->x = rock->sprite->y = -600;
    return seen;
  }
  int rumbles = 0;
};

TEST_F(SettingsInPlayTest, WithHapticsOffAHitNeitherVibratesNorRumbles) {
  game->playerSettings.haptics = false;
  hitAndWatchStage();
  EXPECT_EQ(lives(), 2);
  EXPECT_EQ(eng().calls().named("vibrate").size(), 0u);
  EXPECT_EQ(eng().calls().named("rumble").size(), 0u);
  EXPECT_EQ(rumbles, 0);

  game->playerSettings.haptics.reset();  // the default: on
  advance(3000);
  hitAndWatchStage();
  EXPECT_EQ(lives(), 1);
  EXPECT_EQ(eng().calls().named("vibrate").size(), 1u);
  EXPECT_EQ(rumbles, 1);
}

TEST_F(SettingsInPlayTest, WithReduceMotionTheStageNeverMovesOnAHit) {
  for (bool calm : {true, false}) {
    SCOPED_TRACE(calm ? "reduce motion on" : "off");
    game->playerSettings.reduceMotion = calm;
    advance(3000);  // the ship is back from any earlier hit
    int before = lives();
    auto seen = hitAndWatchStage();
    EXPECT_EQ(lives(), before - 1);
    bool moved = false;
    for (auto [x, y] : seen) moved = moved || x != 0 || y != 0;
    EXPECT_EQ(moved, !calm);
  }
}

TEST_F(SettingsInPlayTest, ThePlayersChoiceOverridesThePlatformsWishForCalm) {
  game->settings.reduceMotion = true;  // as a browser that asks for reduced motion
  EXPECT_TRUE(game::reduceMotionOn(*game));
  game->playerSettings.reduceMotion = false;
  EXPECT_FALSE(game::reduceMotionOn(*game));
  auto seen = hitAndWatchStage();
  EXPECT_NE(seen[5], std::make_pair(0.0, 0.0));
}

}  // namespace
