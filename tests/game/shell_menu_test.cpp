/*
 * Checks the main menu: what it puts on the stage and where, the title's fade, the way to the
 * instructions, and the music toggle. Tests start at the menu with the splash off, act through
 * taps, raw touches or direct calls to the toggle's handler, and move the engine's clock by hand.
 * Sound is judged by the logged calls and by the state and volume of the channels. A mark taken
 * before an action limits the log to what came after it. The menu is built anew on each visit, so
 * its screen object has to be fetched again after leaving it.
 */
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/call_log.h"
#include "engine/image_button.h"
#include "game/screen_menu.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using engine::ChannelState;

TEST_F(ShellTest, MainMenuBuildsItsObjectsInOrder) {
  auto& game = startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  auto& m = *game.flow.shown<game::MenuScreen>();

  std::vector<std::string> expected{"image:images/background-free.png",
                                    "image:images/namebrighter.png"};
  // The effect may or may not have a stage layer of its own. If it has, the layer belongs between
  // the title and the lite image, so it is described from the menu itself and added at that place.
  if (m.effect.layer()) expected.push_back(describe(*m.effect.layer()));
  expected.insert(expected.end(), {"image:images/lite.png", "group"});
  EXPECT_EQ(stageTop(), expected);
  EXPECT_TRUE(m.effect.exists());

  EXPECT_FALSE(m.background->fixedSize());
  EXPECT_EQ(m.background->x, 240);
  EXPECT_EQ(m.background->y, 160);
  EXPECT_EQ(m.title->width(), 476);
  EXPECT_EQ(m.title->height(), 134);
  EXPECT_EQ(m.title->x, 240);
  EXPECT_EQ(m.title->y, 100);
  EXPECT_EQ(m.badge->width(), 122);
  EXPECT_EQ(m.badge->height(), 66);
  EXPECT_EQ(m.badge->x, 400);
  EXPECT_EQ(m.badge->y, 200);

  // The order in the group is checked by identity, so each member of the menu must be the very
  // object on the stage and not just one like it.
  ASSERT_EQ(m.buttonGroup->numChildren(), 4u);
  EXPECT_EQ(m.buttonGroup->childAt(0), m.myButton);
  EXPECT_EQ(m.buttonGroup->childAt(1), m.playButton);
  EXPECT_EQ(m.buttonGroup->childAt(2), m.scoresButton);  // the table's trophy, left of play
  EXPECT_EQ(m.scoresButton->x, 176);
  EXPECT_EQ(m.scoresButton->y, 288);
  EXPECT_EQ(m.buttonGroup->childAt(3), m.settingsButton);
  EXPECT_EQ(m.myButton->id(), "button_1");
  EXPECT_EQ(m.myButton->x, 235);
  EXPECT_EQ(m.myButton->y, 260);
  EXPECT_EQ(m.playButton->id(), "PlayAudio");
  EXPECT_EQ(m.playButton->x, 296);
  EXPECT_EQ(m.playButton->y, 288);
  EXPECT_EQ(m.toggle, 0);
  // The gear, a toggle's width right of the music toggle.
  EXPECT_EQ(m.settingsButton->id(), "settings");
  EXPECT_EQ(m.settingsButton->x, 336);
  EXPECT_EQ(m.settingsButton->y, 288);

  // The title fades in from fully transparent over 1500 ms.
  EXPECT_EQ(m.title->alpha, 0);
  // Half of the 1500 ms has gone, so alpha should be near 0.5; the tolerance spares the test from
  // depending on the exact step of the fade. At the end it must be exactly 1.
  eng().advance(750);
  EXPECT_NEAR(m.title->alpha, 0.5, 0.02);
  eng().advance(750);
  EXPECT_EQ(m.title->alpha, 1);

  // Without a mark the log is read from start-up, so the volume set for channel 7 comes before the
  // menu's music.
  EXPECT_EQ(soundCalls(), (std::vector<std::string>{"volume 7 0.3", "play 1 sound/bgm1.wav"}));
  EXPECT_EQ(eng().calls().named("play").at(0).args["loops"], -1);
}

TEST_F(ShellTest, PlayButtonLeavesTheMenuForTheInstructions) {
  auto& game = startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  auto title = game.flow.shown<game::MenuScreen>()->title.ptr();  // kept to see the cancelled fade
  // Only a third of the 1500 ms fade has run, so it is still under way when the menu is left.
  eng().advance(500);

  // A touch that goes down on the button and is released elsewhere does nothing.
  eng().touch(engine::TouchPhase::Began, 1, 235, 260);
  // The point 20, 20 is far from the button at 235, 260, so this release must not count as a
  // press.
  eng().touch(engine::TouchPhase::Ended, 1, 20, 20);
  EXPECT_TRUE(menuUp());

  size_t mark = callMark();
  eng().touch(engine::TouchPhase::Began, 1, 235, 260);
  EXPECT_TRUE(menuUp());  // acts on the release
  eng().touch(engine::TouchPhase::Ended, 1, 235, 260);
  EXPECT_EQ(soundCalls(mark), (std::vector<std::string>{"play 4 sound/button.mp3"}));
  EXPECT_FALSE(menuUp());
  EXPECT_TRUE(instructionsUp());
  EXPECT_FALSE(title->alive());
  EXPECT_FALSE(game.flow.shown<game::MenuScreen>()) << "the menu and its effect are gone";
  // About 1000 ms of the fade were left. The 2000 ms that follow would carry alpha up to 1 if the
  // fade were still running, so an unchanged value shows that it was stopped.
  double alpha = title->alpha;
  eng().advance(2000);
  EXPECT_EQ(title->alpha, alpha);  // its fade was cancelled, not run out on a dead object

  // The menu music goes on through the instructions.
  EXPECT_EQ(channel(1), ChannelState::Playing);
  for (auto& d : stageAll()) {
    EXPECT_NE(d, "image:images/background-free.png");
    EXPECT_NE(d, "image:images/namebrighter.png");
    EXPECT_NE(d, "image:images/lite.png");
    EXPECT_NE(d, "button:button_1");
    EXPECT_NE(d, "button:PlayAudio");
  }
}

// Music channels after a run of flips of the toggle, starting from a fresh menu.
struct ToggleCase {
  int flips;
  int toggle;
  ChannelState ch1;
  // Channel 2 is empty on the menu, yet its volume matters: the toggle sets it ahead of time for
  // the game music that will play there later.
  double vol1, vol2;
};

// The toggle starts at 0 while the music is already playing, so the first flip runs the "on"
// action and nothing falls silent; the second flip is the first to pause it. With three flips the
// toggle is 1, channel 1 plays at volume 1, channel 2 is set to 0.5, and the log holds four plays:
// the music and three clicks.
TEST_F(ShellTest, MusicToggleFlipsBetweenItsTwoActions) {
  const ToggleCase cases[] = {
      {0, 0, ChannelState::Playing, 1, 1}, {1, 1, ChannelState::Playing, 1, 0.5},
      {2, 0, ChannelState::Paused, 0, 0},  {3, 1, ChannelState::Playing, 1, 0.5},
      {4, 0, ChannelState::Paused, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flips);
    // Each case needs a fresh game, since the flips, the volumes and the count of plays would
    // otherwise carry over from the case before.
    auto& game = startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
    for (int i = 0; i < c.flips; ++i) {
      tap(game.flow.shown<game::MenuScreen>()->playButton);
      eng().advance(300);  // the click has ended
    }
    EXPECT_EQ(game.flow.shown<game::MenuScreen>()->toggle, c.toggle);
    EXPECT_EQ(channel(1), c.ch1);
    EXPECT_EQ(channel(2), ChannelState::Empty);
    EXPECT_DOUBLE_EQ(eng().audio().volume(1), c.vol1);
    EXPECT_DOUBLE_EQ(eng().audio().volume(2), c.vol2);
    EXPECT_EQ(static_cast<int>(eng().calls().named("play").size()), 1 + c.flips);  // bgm + clicks
  }
}

// Calls the handler directly with hand-made events, so the order of its sound calls is seen apart
// from touch handling. The began phase must do nothing; an ended phase flips even when no began
// came just before it.
TEST_F(ShellTest, MusicToggleActionsInOrder) {
  auto& game = startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  auto& m = *game.flow.shown<game::MenuScreen>();
  engine::ButtonEvent began{engine::ButtonPhase::Began, m.playButton.get(), {}};
  engine::ButtonEvent ended{engine::ButtonPhase::Ended, m.playButton.get(), {}};

  size_t mark = callMark();
  m.manageSoundEvents(began);
  EXPECT_EQ(m.toggle, 0);
  EXPECT_TRUE(soundCalls(mark).empty());

  // From 0 to 1: the click comes first, then both volumes are set before channel 1 is resumed, so
  // the music does not come back at its old volume.
  m.manageSoundEvents(ended);
  EXPECT_EQ(soundCalls(mark), (std::vector<std::string>{"play 4 sound/button.mp3", "volume 2 0.5",
                                                        "volume 1 1", "resume 1", "pause 2"}));
  eng().advance(300);
  mark = callMark();
  // From 1 to 0: both channels get volume 0 as well as a pause, which keeps music started later on
  // channel 2 silent too.
  m.manageSoundEvents(ended);  // every release flips
  EXPECT_EQ(m.toggle, 0);
  EXPECT_EQ(soundCalls(mark), (std::vector<std::string>{"play 4 sound/button.mp3", "pause 1",
                                                        "volume 1 0", "pause 2", "volume 2 0"}));
}

TEST_F(ShellTest, MusicSwitchedOffStaysOffAcrossTheInstructionsAndComesBackOnTheFirstFlip) {
  auto& game = startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  // Two flips are needed to switch the music off, because the first one from a fresh menu runs the
  // "on" action.
  tap(game.flow.shown<game::MenuScreen>()->playButton);
  eng().advance(300);
  tap(game.flow.shown<game::MenuScreen>()->playButton);  // off
  eng().advance(300);
  ASSERT_EQ(channel(1), ChannelState::Paused);

  tap(game.flow.shown<game::MenuScreen>()->myButton);
  eng().advance(300);
  // The new menu starts with its toggle at 0 whatever the old one showed. That fits the paused
  // music here, and makes the next flip an "on".
  tap(game.flow.shown<game::InstructionsScreen>()->myButton4);  // home: back to a new menu
  ASSERT_TRUE(menuUp());
  auto plays = eng().calls().named("play");
  EXPECT_EQ(plays.back().args["file"], "sound/bgm1.wav");
  EXPECT_FALSE(plays.back().args["accepted"].get<bool>());  // the paused music is not restarted
  EXPECT_EQ(channel(1), ChannelState::Paused);
  EXPECT_EQ(game.flow.shown<game::MenuScreen>()->toggle, 0);

  eng().advance(300);
  tap(game.flow.shown<game::MenuScreen>()->playButton);  // first flip of this menu: on
  EXPECT_EQ(channel(1), ChannelState::Playing);
  // The "off" action had set this volume to 0, so resuming alone would not be enough to hear the
  // music again.
  EXPECT_DOUBLE_EQ(eng().audio().volume(1), 1);
}

TEST_F(ShellTest, MusicToggleWithSoundDisabledOnlyFlips) {
  auto& game = startAtMenu([](game::GameSettings& s) {
    s.showSplash = false;
    s.soundEnabled = false;
  });
  // Marked after start-up, because start-up sets the volume of channel 7 even when sound is
  // disabled.
  size_t mark = callMark();
  tap(game.flow.shown<game::MenuScreen>()->playButton);
  EXPECT_EQ(game.flow.shown<game::MenuScreen>()->toggle, 1);
  tap(game.flow.shown<game::MenuScreen>()->playButton);
  EXPECT_EQ(game.flow.shown<game::MenuScreen>()->toggle, 0);
  EXPECT_TRUE(soundCalls(mark).empty());
  for (int ch = 1; ch <= 16; ++ch) EXPECT_EQ(channel(ch), ChannelState::Empty) << ch;
}

}  // namespace
}  // namespace shell_test
