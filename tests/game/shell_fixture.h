#pragma once
// A headless game for the shell's tests: a fresh data folder, the generated images and
// fonts, and sounds of known lengths written for the tests (so that whether a cue is still
// sounding at a given moment is known exactly).

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/call_log.h"
#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/image_button.h"
#include "game/advert_break.h"
#include "game/game.h"
#include "game/promotion.h"
#include "game/scene.h"
#include "game/screen_countdown.h"
#include "game/screen_game_over.h"
#include "game/screen_instructions.h"
#include "game/screen_menu.h"
#include "game/screen_splash.h"
#include "support/engine_driving.h"
#include "support/temp_folder.h"

namespace shell_test {

namespace fs = std::filesystem;

// The length of each test sound, in seconds.
struct TestSound {
  const char* file;
  double seconds;
};
inline constexpr TestSound kTestSounds[] = {{"bgm1.wav", 4.0},
                                            {"bgm2.wav", 4.0},
                                            {"beep.wav", 0.2},
                                            {"button.mp3", 0.15},
                                            {"fire.wav", 0.2},
                                            {"meteor.wav", 2.5},
                                            {"energyball4.wav", 1.0},
                                            {"thrust.wav", 0.3},
                                            {"shipEx2.wav", 0.8},
                                            {"asteroidEx3.wav", 0.5},
                                            {"metballEx.wav", 0.6},
                                            {"asteroidExLarge.wav", 0.6},
                                            {"asteroidExSmall.wav", 0.3},
                                            {"shipBack.wav", 0.3}};

// One assets folder per test process: links to the generated images, fonts and effect
// textures, and a "sound" folder of its own. Removed when the process ends.
class TestAssets {
 public:
  static const std::string& dir() {
    static TestAssets assets;
    return assets.dir_;
  }

 private:
  TestAssets() {
    const fs::path& root = folder_.path();
    dir_ = root.string();
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(QUARROX_TEST_ASSETS, ec))
      if (entry.path().filename() != "sound")
        fs::create_symlink(entry.path(), root / entry.path().filename(), ec);
    fs::create_directories(root / "sound", ec);
    for (const auto& s : kTestSounds) writeSound((root / "sound" / s.file).string(), s.seconds);
  }

  static void writeSound(const std::string& path, double seconds) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    bool mp3 = path.size() > 4 && path.substr(path.size() - 4) == ".mp3";
    info.format =
        mp3 ? (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!out) return;
    std::vector<float> data(static_cast<size_t>(seconds * info.samplerate));
    for (size_t i = 0; i < data.size(); ++i)
      data[i] = 0.2f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
    sf_writef_float(out, data.data(), static_cast<sf_count_t>(data.size()));
    sf_close(out);
  }

  test_support::TempFolder folder_{"quarrox-shell-assets"};
  std::string dir_;
};

// What one display object is, for comparing the stage with what a screen should show.
inline std::string describe(const engine::DisplayObject& o) {
  if (auto* b = dynamic_cast<const engine::ImageButton*>(&o)) return "button:" + b->id();
  if (auto* i = dynamic_cast<const engine::Image*>(&o)) return "image:" + i->file();
  if (auto* s = dynamic_cast<const engine::Sprite*>(&o)) return "sprite:" + s->sheet().file;
  if (auto* t = dynamic_cast<const engine::Text*>(&o)) return "text:" + t->text();
  return o.typeName();
}

class ShellTest : public ::testing::Test {
 protected:
  void TearDown() override { game_.reset(); }

  // Builds the game (not started) with the given setting changes.
  game::Game& make(std::function<void(game::GameSettings&)> tweak = {}) {
    game::GameSettings settings;
    settings.dataDir = dataFolder_.string();
    if (tweak) tweak(settings);
    game_ = std::make_unique<game::Game>(
        settings, engine::EngineOptions{
                      .headless = true, .assetsDir = TestAssets::dir(), .recordCalls = true});
    return *game_;
  }
  // Builds, starts and lets the splash end: the main menu is up.
  game::Game& startAtMenu(std::function<void(game::GameSettings&)> tweak = {}) {
    auto& g = make(std::move(tweak));
    g.start();
    g.eng().advance(g.settings.showSplash ? 2000 : 0);
    return g;
  }

  game::Game& g() { return *game_; }
  engine::Engine& eng() { return game_->eng(); }

  // A finger down and up at one point, 50 ms apart.
  void tap(double x, double y, int64_t id = 1) { test_support::tap(eng(), x, y, id); }
  // A tap on the centre of a button.
  void tap(const std::shared_ptr<engine::ImageButton>& b) {
    ASSERT_TRUE(b && b->alive());
    tap(b->x, b->y);
  }

  // The top-level objects of the stage, described.
  std::vector<std::string> stageTop() {
    std::vector<std::string> out;
    for (auto& c : eng().stage().children()) out.push_back(describe(*c));
    return out;
  }
  // Every object in the tree, described.
  std::multiset<std::string> stageAll() {
    std::multiset<std::string> out;
    std::function<void(const engine::Group&)> walk = [&](const engine::Group& grp) {
      for (auto& c : grp.children()) {
        out.insert(describe(*c));
        if (auto* sub = dynamic_cast<const engine::Group*>(c.get());
            sub && !dynamic_cast<const engine::ImageButton*>(c.get()))
          walk(*sub);
      }
    };
    walk(eng().stage());
    return out;
  }

  // Sound requests recorded since `from` (index into the call log), as "call channel" texts;
  // plays carry the file and whether the channel took them.
  std::vector<std::string> soundCalls(size_t from = 0) {
    std::vector<std::string> out;
    const auto all = eng().calls().all();
    for (size_t i = from; i < all.size(); ++i) {
      const auto& c = all[i];
      if (c.call == "play")
        out.push_back("play " + std::to_string(c.args["channel"].get<int>()) + " " +
                      c.args["file"].get<std::string>() +
                      (c.args["accepted"].get<bool>() ? "" : " refused"));
      else if (c.call == "stop" || c.call == "pause" || c.call == "resume")
        out.push_back(c.call + " " + std::to_string(c.args["channel"].get<int>()));
      else if (c.call == "volume")
        out.push_back("volume " + std::to_string(c.args["channel"].get<int>()) + " " +
                      formatVolume(c.args["volume"].get<double>()));
    }
    return out;
  }
  size_t callMark() { return eng().calls().size(); }

  static std::string formatVolume(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }

  engine::ChannelState channel(int ch) { return eng().audio().state(ch); }

  // From the main menu through the instructions: the countdown has just begun.
  void menuToCountdown() {
    tap(g().flow.shown<game::MenuScreen>()->myButton);
    eng().advance(300);
    tap(g().flow.shown<game::InstructionsScreen>()->myButton3);
  }
  // Ends the game as the last life lost would: the scene's teardown and its promotion when
  // a scene was built, and the game-over screen in any case.
  void endGameToGameOver() {
    if (g().scene()) {
      game::destroyScene(g());
      eng().advance(10000);
    }
    if (!gameOverUp()) g().flow.open(game::Screen::GameOver);
  }

  bool menuUp() { return upOn<game::MenuScreen>(&game::MenuScreen::background); }
  bool instructionsUp() {
    return upOn<game::InstructionsScreen>(&game::InstructionsScreen::background);
  }
  bool countdownUp() { return upOn<game::CountdownScreen>(&game::CountdownScreen::text); }
  bool gameOverUp() { return upOn<game::GameOverScreen>(&game::GameOverScreen::background); }
  template <class T>
  static bool isUp(const std::shared_ptr<T>& p) {
    return p && p->alive();
  }
  // Whether the screen of that type is open and the object it holds there is on the stage.
  template <class S, class T>
  bool upOn(game::Shown<T> S::*object) {
    auto* screen = g().flow.shown<S>();
    return screen && isUp((screen->*object).ptr());
  }

 private:
  test_support::TempFolder dataFolder_{"quarrox-shell-data"};
  std::unique_ptr<game::Game> game_;
};

}  // namespace shell_test
