/*
 * Follows the menu music on channel 1 and the game music on channel 2 through the screens, from
 * start-up through two games and back to the menu. The fixture's steps each move on from the
 * screen where the step before ended, by a tap or by advancing the clock, so they must be called
 * in screen order. After the steps the tests compare channel states, files, positions and volumes.
 * They also cover music switched off by the toggle, the volume it leaves for the game music, and
 * sound disabled in the settings.
 */
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/call_log.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using engine::ChannelState;
constexpr auto Empty = ChannelState::Empty;
constexpr auto Playing = ChannelState::Playing;
constexpr auto Paused = ChannelState::Paused;

// The steps are public because the lambdas in the step table call them through a plain MusicTest
// reference, which protected access would not allow even from inside a test.
class MusicTest : public ShellTest {
 public:
  void startUp() {
    make();
    g().start();
  }
  // The splash lasts 2000 ms, so this lands on the moment the menu opens.
  void toMenu() { eng().advance(2000); }
  void toInstructions() {
    tap(g().flow.shown<game::MenuScreen>()->myButton);
    eng().advance(300);
  }
  void toCountdown() { tap(g().flow.shown<game::InstructionsScreen>()->myButton3); }
  // "Play!" comes 3000 ms into the 3500 ms countdown, and the music changes over at that point.
  // The last 500 ms belong to toGame, so the two steps together make up the whole countdown.
  void toPlay() { eng().advance(3000); }
  void toGame() { eng().advance(500); }
  void toGameOver() { endGameToGameOver(); }
  void playAgainToBreak() { tap(g().flow.shown<game::GameOverScreen>()->myButton5); }
  void homeToBreak() { tap(g().flow.shown<game::GameOverScreen>()->myButton6); }
  void breakEnds() { eng().advance(10000); }

  int64_t position(int ch) { return eng().audio().mixer().position(ch); }
};

// One moment of the walk through the screens and the two music channels then.
struct MusicStep {
  const char* moment;
  std::function<void(MusicTest&)> go;
  // Expected states of channel 1 and channel 2 once the step is done.
  ChannelState bgm, bgm2;
};

// One game runs through all the steps, so each row depends on those above it and cannot be moved
// or run alone. The position noted at the first "Play!" is compared again at the first game-over
// screen.
TEST_F(MusicTest, MusicAcrossTheScreens) {
  int64_t bgmAtPlay = 0;
  const std::vector<MusicStep> steps = {
      {"start-up and splash", [](MusicTest& m) { m.startUp(); }, Empty, Empty},
      {"menu, first time", [](MusicTest& m) { m.toMenu(); }, Playing, Empty},
      {"instructions", [](MusicTest& m) { m.toInstructions(); }, Playing, Empty},
      {"countdown begins", [](MusicTest& m) { m.toCountdown(); }, Playing, Empty},
      {"Play!",
       [&](MusicTest& m) {
         m.toPlay();
         bgmAtPlay = m.position(1);
         EXPECT_EQ(m.position(2), 0);  // the game music starts from its beginning
       },
       Paused, Playing},
      {"game", [](MusicTest& m) { m.toGame(); }, Paused, Playing},
      {"game-over screen",
       [&](MusicTest& m) {
         m.toGameOver();
         EXPECT_EQ(m.position(1), bgmAtPlay);  // resumed where "Play!" paused it
       },
       Playing, Paused},
      {"advert break", [](MusicTest& m) { m.playAgainToBreak(); }, Playing, Paused},
      {"countdown after the break", [](MusicTest& m) { m.breakEnds(); }, Playing, Paused},
      {"second Play!",
       [](MusicTest& m) {
         m.toPlay();
         EXPECT_EQ(m.position(2), 0);  // stopped and started again, not resumed
       },
       Paused, Playing},
      {"second game-over screen",
       [](MusicTest& m) {
         m.toGame();
         m.toGameOver();
       },
       Playing, Paused},
      {"break before the menu", [](MusicTest& m) { m.homeToBreak(); }, Playing, Paused},
      {"menu again", [](MusicTest& m) { m.breakEnds(); }, Playing, Paused},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.moment);
    step.go(*this);
    EXPECT_EQ(channel(1), step.bgm);
    EXPECT_EQ(channel(2), step.bgm2);
    // An empty channel has no file to compare, so the name is checked only where music is expected
    // to be playing or paused.
    if (step.bgm != Empty) {
      EXPECT_EQ(eng().audio().file(1), "sound/bgm1.wav");
    }
    if (step.bgm2 != Empty) {
      EXPECT_EQ(eng().audio().file(2), "sound/bgm2.wav");
    }
  }
  EXPECT_TRUE(menuUp());
  // Every build of the menu after the first asks for its music and is refused.
  auto plays = eng().calls().named("play");
  int bgmAsked = 0, bgmTaken = 0;
  for (auto& p : plays)
    if (p.args["file"] == "sound/bgm1.wav") {
      ++bgmAsked;
      // An accepted play adds 1 and a refused one 0. The menu is built twice in this walk, which
      // gives two requests and one taken.
      bgmTaken += p.args["accepted"].get<bool>();
    }
  EXPECT_EQ(bgmAsked, 2);
  EXPECT_EQ(bgmTaken, 1);
}

TEST_F(MusicTest, MusicSwitchedOffStaysSilentThroughAGameWhileEffectsStillPlay) {
  startUp();
  toMenu();
  // The toggle starts at 0 with the music playing, so this first flip only sets the volumes; it
  // takes the second to silence it.
  tap(g().flow.shown<game::MenuScreen>()->playButton);  // on
  eng().advance(300);
  tap(g().flow.shown<game::MenuScreen>()->playButton);  // off
  toInstructions();
  toCountdown();
  toPlay();
  // The game music is started as usual and its channel counts as playing. It is silent only
  // because the toggle left channel 2 at volume 0, and starting a sound there does not reset that.
  EXPECT_EQ(channel(2), Playing);
  EXPECT_DOUBLE_EQ(eng().audio().volume(1), 0);
  EXPECT_DOUBLE_EQ(eng().audio().volume(2), 0);
  toGame();
  toGameOver();
  EXPECT_EQ(channel(1), Playing);  // resumed, but at volume 0
  EXPECT_DOUBLE_EQ(eng().audio().volume(1), 0);
  size_t mark = callMark();
  playAgainToBreak();
  EXPECT_EQ(soundCalls(mark).at(0), "play 16 sound/beep.wav");  // effects are untouched
  EXPECT_EQ(eng().audio().state(16), Playing);
}

// With no flips channel 2 keeps volume 1. Any "on" action sets it to 0.5, so one flip gives 0.5,
// and three flips (on, off, on) give 0.5 again and not the untouched 1. The counts used leave the
// music on, so channel 1 ends at volume 1 in each case.
TEST_F(MusicTest, FirstUseOfTheToggleSetsTheGameMusicToHalfVolume) {
  struct Case {
    int flips;
    double bgm2Volume;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 0.5}, Case{3, 0.5}}) {
    SCOPED_TRACE(c.flips);
    startUp();
    toMenu();
    for (int i = 0; i < c.flips; ++i) {
      tap(g().flow.shown<game::MenuScreen>()->playButton);
      eng().advance(300);
    }
    toInstructions();
    toCountdown();
    toPlay();
    EXPECT_EQ(channel(2), Playing);
    EXPECT_DOUBLE_EQ(eng().audio().volume(2), c.bgm2Volume);
    EXPECT_EQ(channel(1), Paused);
    EXPECT_DOUBLE_EQ(eng().audio().volume(1), 1);
  }
}

// Goes through two whole games with sound off, so that each kind of screen change gets its chance
// to start something.
TEST_F(MusicTest, WithSoundDisabledNothingIsEverStarted) {
  make([](game::GameSettings& s) { s.soundEnabled = false; });
  g().start();
  toMenu();
  tap(g().flow.shown<game::MenuScreen>()->playButton);
  tap(g().flow.shown<game::MenuScreen>()->playButton);
  toInstructions();
  toCountdown();
  toPlay();
  toGame();
  toGameOver();
  playAgainToBreak();
  breakEnds();
  toPlay();
  toGame();
  toGameOver();
  homeToBreak();
  breakEnds();
  EXPECT_TRUE(menuUp());

  EXPECT_TRUE(eng().calls().named("play").empty());
  for (int ch = 1; ch <= 16; ++ch) EXPECT_EQ(channel(ch), Empty) << ch;
  // The calls made whatever the setting holds: each countdown's resume of the menu music
  // and each game-over screen's switch back to it.
  std::vector<std::string> expected{"volume 7 0.3"};
  // Each game adds one resume at its countdown, then a pause of channel 2 and a resume of channel
  // 1 at game over. Two games make six calls after the one from start-up.
  for (int game = 0; game < 2; ++game)
    expected.insert(expected.end(), {"resume 1", "pause 2", "resume 1"});
  auto calls = soundCalls();
  // The scene's teardown stops the bonus targets' channels; those are not the shell's.
  std::erase_if(
      calls, [](const std::string& c) { return c == "stop 6" || c == "stop 7" || c == "stop 9"; });
  EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace shell_test
