// Every sound call of whole runs through the real screens and two games, checked against the
// channel plan: which file each channel plays, with which repeats and fade-in, and which
// channels are ever stopped, paused, resumed or turned up or down. The same run with sound
// switched off, and with the sound files missing, stays silent and keeps going.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/call_log.h"
#include "engine/display_types.h"
#include "engine/image_button.h"
#include "engine/physics_world.h"
#include "game/asteroid.h"
#include "game/scene.h"
#include "game/scene_state.h"
#include "game/targets.h"
#include "shell_fixture.h"
#include "support/bullet_probe.h"
#include "support/engine_driving.h"
#include "support/temp_folder.h"

namespace sound_cues_test {
namespace {

namespace fs = std::filesystem;

// What a play on each channel must be.
struct Cue {
  const char* file;
  int loops;
  int fadeIn;
};
const std::map<int, Cue> kPlan = {
    {1, {"sound/bgm1.wav", -1, 0}},
    {2, {"sound/bgm2.wav", -1, 0}},
    {4, {"sound/button.mp3", 0, 0}},
    {5, {"sound/fire.wav", 0, 0}},
    {6, {"sound/meteor.wav", 0, 2000}},
    {7, {"sound/energyball4.wav", -1, 2000}},
    {9, {"sound/thrust.wav", 0, 0}},
    {10, {"sound/shipEx2.wav", 0, 0}},
    {11, {"sound/asteroidExLarge.wav", 0, 0}},
    {12, {"sound/asteroidEx3.wav", 0, 0}},
    {14, {"sound/asteroidExSmall.wav", 0, 0}},
    {15, {"sound/metballEx.wav", 0, 0}},
    {13, {"sound/shipBack.wav", 0, 0}},
    {16, {"sound/beep.wav", 0, 0}},
};

// The catalogue's files in the order start-up loads them.
const char* const kLoadOrder[] = {"bgm1.wav",           "bgm2.wav",      "beep.wav",
                                  "button.mp3",         "fire.wav",      "meteor.wav",
                                  "energyball4.wav",    "thrust.wav",    "shipEx2.wav",
                                  "asteroidEx3.wav",    "metballEx.wav", "asteroidExLarge.wav",
                                  "asteroidExSmall.wav"};

class SoundCuesTest : public ::testing::Test {
 protected:
  void TearDown() override { game_.reset(); }

  void make(bool soundEnabled, const std::string& assetsDir = shell_test::TestAssets::dir()) {
    game::GameSettings settings;
    settings.showSplash = false;
    settings.soundEnabled = soundEnabled;
    settings.dataDir = dataFolder_.string();
    game_ = std::make_unique<game::Game>(
        settings,
        engine::EngineOptions{.headless = true, .assetsDir = assetsDir, .recordCalls = true});
  }
  // The test assets without their "sound" folder.
  std::string assetsWithoutSounds() {
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(shell_test::TestAssets::dir(), ec))
      if (entry.path().filename() != "sound")
        fs::create_symlink(entry.path(), bareAssets_.path() / entry.path().filename(), ec);
    return bareAssets_.string();
  }

  game::Game& g() { return *game_; }
  engine::Engine& eng() { return game_->eng(); }
  game::GameScene& scene() { return *game_->scene(); }

  void tap(const std::shared_ptr<engine::ImageButton>& b) {
    ASSERT_TRUE(b && b->alive());
    test_support::tap(eng(), b->x, b->y);
    eng().advance(50);
  }
  void hold(double x, double y, int64_t id, double ms) { test_support::tap(eng(), x, y, id, ms); }
  void nextFrame() { test_support::nextFrame(eng()); }
  // A still probe with the bullets' tag and filter: whatever it lies on is shot.
  void shootAt(double x, double y) {
    auto b = test_support::addBullet(eng(), eng().stage(), x, y);
    nextFrame();
    eng().advance(20);
    if (b->alive()) b->removeSelf();
  }
  std::shared_ptr<engine::DisplayObject> onStage(const std::string& myName) {
    for (auto& c : eng().stage().children())
      if (c->tag("myName") == myName && c->alive()) return c;
    return nullptr;
  }
  void shieldShip(bool on) {
    ASSERT_TRUE(scene().ship);
    scene().ship->image->body()->setActive(!on);
  }

  // Rocks dropped on the ship, each moved off the centre after the hit, until the game ends.
  void loseAllLives() {
    for (int guard = 0; g().scene() && guard < 10; ++guard) {
      auto& ship = *scene().ship->image;
      auto rock = game::createAsteroid(scene(), ship.x, ship.y);
      scene().asteroidSet.push_back(rock);
      nextFrame();
      eng().advance(40);
      rock->sprite->x = 60;
      rock->sprite->y = 60;
      eng().advance(2100);
    }
    ASSERT_FALSE(g().scene()) << "the game did not end";
  }

  // Two games through every screen, with every kind of cue asked for at least once.
  void walk() {
    eng().advance(0);
    auto& flow = g().flow;
    tap(flow.shown<game::MenuScreen>()->playButton);  // music on
    tap(flow.shown<game::MenuScreen>()->playButton);  // off
    tap(flow.shown<game::MenuScreen>()->playButton);  // on again
    tap(flow.shown<game::MenuScreen>()->myButton);
    tap(flow.shown<game::InstructionsScreen>()->myButton4);  // home
    tap(flow.shown<game::MenuScreen>()->myButton);
    tap(flow.shown<game::InstructionsScreen>()->myButton3);
    eng().advance(3500);
    ASSERT_TRUE(scene().sceneGroup);

    shieldShip(true);
    hold(370, 280, 2, 400);  // thrust
    hold(440, 280, 5, 700);  // two shots
    for (auto size : {game::RockSize::Large, game::RockSize::Medium, game::RockSize::Small}) {
      auto rock = game::createAsteroid(scene(), 100, 250, size);
      scene().asteroidSet.push_back(rock);
      nextFrame();
      shootAt(100, 250);
      eng().advance(300);
    }
    game::spawnMeteor(g());
    game::spawnEnergyBall(g());
    eng().advance(1000);
    if (auto m = onStage("meteor")) shootAt(m->x - 36, m->y);  // its body lies left of centre
    if (auto e = onStage("energyBall")) shootAt(e->x, e->y);
    game::spawnEnergyBall(g());
    eng().advance(4100);  // this one crosses to its end
    shieldShip(false);
    loseAllLives();

    eng().advance(10100);  // the promotion
    ASSERT_TRUE(flow.shown<game::GameOverScreen>()->background &&
                flow.shown<game::GameOverScreen>()->background->alive());
    tap(flow.shown<game::GameOverScreen>()->myButton5);  // play again
    eng().advance(10000 + 3500);                         // the advert break, the countdown
    ASSERT_TRUE(scene().sceneGroup);
    loseAllLives();
    eng().advance(10100);
    tap(flow.shown<game::GameOverScreen>()->myButton6);  // home
    eng().advance(10000);
    ASSERT_TRUE(flow.shown<game::MenuScreen>()->background &&
                flow.shown<game::MenuScreen>()->background->alive());
  }

  std::set<int> channelsOf(const std::string& call) {
    std::set<int> out;
    for (auto& c : eng().calls().named(call)) out.insert(c.args["channel"].get<int>());
    return out;
  }

 private:
  test_support::TempFolder dataFolder_{"quarrox-cues-data"};
  test_support::TempFolder bareAssets_{"quarrox-cues-nosound"};
  std::unique_ptr<game::Game> game_;
};

TEST_F(SoundCuesTest, EveryCallOfTwoWholeGamesFollowsTheChannelPlan) {
  make(true);
  g().start();
  walk();
  if (HasFatalFailure()) return;

  const auto plays = eng().calls().named("play");
  std::set<int> played;
  for (auto& p : plays) {
    const int ch = p.args["channel"];
    SCOPED_TRACE(::testing::Message() << "play on channel " << ch << " at " << p.t << " ms");
    auto cue = kPlan.find(ch);
    ASSERT_NE(cue, kPlan.end()) << "a channel that carries nothing";
    EXPECT_EQ(p.args["file"].get<std::string>(), cue->second.file);
    EXPECT_EQ(p.args["loops"], cue->second.loops);
    EXPECT_EQ(p.args["fadeIn"], cue->second.fadeIn);
    played.insert(ch);
  }
  std::set<int> every;
  for (auto& [ch, cue] : kPlan) every.insert(ch);
  EXPECT_EQ(played, every) << "the run asked for every cue";

  EXPECT_EQ(channelsOf("stop"), (std::set<int>{2, 6, 7, 9}));
  EXPECT_EQ(channelsOf("pause"), (std::set<int>{1, 2}));
  // The game music is only ever paused: each game starts it anew.
  EXPECT_EQ(channelsOf("resume"), (std::set<int>{1}));
  // Volumes: the hum's 0.3 once at start-up, then only the music toggle's settings.
  const auto volumes = eng().calls().named("volume");
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes[0].args["channel"], 7);
  EXPECT_DOUBLE_EQ(volumes[0].args["volume"].get<double>(), 0.3);
  const std::set<std::pair<int, double>> toggleVolumes = {{1, 0}, {1, 1}, {2, 0}, {2, 0.5}};
  for (size_t i = 1; i < volumes.size(); ++i) {
    std::pair<int, double> v{volumes[i].args["channel"], volumes[i].args["volume"]};
    EXPECT_TRUE(toggleVolumes.count(v)) << v.first << " " << v.second;
  }
  EXPECT_DOUBLE_EQ(eng().audio().volume(7), 0.3);
}

TEST_F(SoundCuesTest, WithSoundOffTheSameRunStartsNothingAndStillMakesItsUngatedCalls) {
  make(false);
  g().start();
  walk();
  if (HasFatalFailure()) return;

  EXPECT_TRUE(eng().calls().named("play").empty());
  for (int ch = 1; ch <= 16; ++ch) EXPECT_EQ(eng().audio().state(ch), engine::ChannelState::Empty);
  // Thrust off on every ship tick, the teardowns and the targets' own channels.
  EXPECT_EQ(channelsOf("stop"), (std::set<int>{6, 7, 9}));
  // The game-over screens' switch back to the menu music, the countdowns' resume.
  EXPECT_EQ(channelsOf("pause"), (std::set<int>{2}));
  EXPECT_EQ(channelsOf("resume"), (std::set<int>{1}));
  EXPECT_EQ(eng().calls().named("pause").size(), 2u);
  EXPECT_EQ(eng().calls().named("resume").size(), 4u);
  // The toggle changes no volume while sound is off.
  EXPECT_EQ(eng().calls().named("volume").size(), 1u);
}

TEST_F(SoundCuesTest, MissingSoundFilesAreNamedOnceEachInLoadOrderAndTheGameRunsSilent) {
  make(true, assetsWithoutSounds());
  ::testing::internal::CaptureStderr();
  g().start();
  const std::string messages = ::testing::internal::GetCapturedStderr();
  size_t at = 0;
  for (const char* file : kLoadOrder) {
    const size_t found = messages.find(std::string("sound/") + file, at);
    ASSERT_NE(found, std::string::npos) << file << " is not named after the files before it";
    EXPECT_EQ(messages.find(std::string("sound/") + file, found + 1), std::string::npos)
        << file << " is named twice";
    at = found;
  }

  walk();
  if (HasFatalFailure()) return;
  const auto plays = eng().calls().named("play");
  EXPECT_FALSE(plays.empty());
  for (auto& p : plays) EXPECT_FALSE(p.args["accepted"].get<bool>()) << p.args.dump();
  for (int ch = 1; ch <= 16; ++ch) EXPECT_EQ(eng().audio().state(ch), engine::ChannelState::Empty);
}

}  // namespace
}  // namespace sound_cues_test
