/*
 * Runs the countdown on the engine's own clock and checks, at chosen moments, the text shown and
 * the sound calls made. Each test first goes from the menu to the countdown, then walks a list of
 * moments. The walk counts from the time at which it is called, so the clock must not be advanced
 * between the two.
 */
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/call_log.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using engine::ChannelState;

// One moment of the countdown, in ms after it began.
struct Moment {
  double at;
  const char* text;                // nullptr: the text is gone
  // Compared exactly and in order; an empty list demands silence.
  std::vector<std::string> calls;  // sound calls since the moment before
};

class CountdownTest : public ShellTest {
 protected:
  void runFromInstructions(bool soundEnabled) {
    startAtMenu([&](game::GameSettings& s) {
      s.showSplash = false;
      s.soundEnabled = soundEnabled;
    });
    menuToCountdown();
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(countdownUp());
  }
  // Advances to each moment in turn and checks the text and the sound calls made.
  void walk(const std::vector<Moment>& moments) {
    double start = eng().now();
    size_t from = callMark();
    for (const auto& m : moments) {
      SCOPED_TRACE(m.at);
      // Advances by what is still missing on the clock, so from 999 to 1000 it is 1 ms.
      eng().advance(start + m.at - eng().now());
      // Looked up again at each moment, since the screen is gone by the last one.
      auto* c = g().flow.shown<game::CountdownScreen>();
      if (m.text) {
        ASSERT_TRUE(c && c->text && c->text->alive());
        EXPECT_EQ(c->text->text(), m.text);
      } else {
        EXPECT_FALSE(c) << "the countdown, its text and its backdrop are gone";
      }
      EXPECT_EQ(soundCalls(from), m.calls);
      from = callMark();
    }
  }
};

TEST_F(CountdownTest, FiveMomentsWithTheirBeepsAndTheMusicSwitch) {
  runFromInstructions(true);
  // Read only before the walk, which outlives this screen.
  auto& c = *g().flow.shown<game::CountdownScreen>();
  EXPECT_EQ(c.background->width(), 380);
  EXPECT_EQ(c.background->height(), 570);
  // Turned a quarter, the picture covers 570 across and 380 down.
  EXPECT_EQ(c.background->rotation, -90);
  EXPECT_EQ(c.background->x, 240);
  EXPECT_EQ(c.background->y, 160);
  EXPECT_EQ(c.text->font(), "space age");
  EXPECT_EQ(c.text->fontSize(), 60);
  EXPECT_EQ(c.text->x, 240);
  EXPECT_EQ(c.text->y, 160);

  const std::string beep = "play 16 sound/beep.wav";
  // Moments come in pairs 1 ms apart, so a change that is early or late by that much fails.
  walk({
      {999, "3", {}},
      {1000, "2", {beep}},
      {1999, "2", {}},
      {2000, "1", {beep}},
      {2999, "1", {}},
      {3000, "Play!", {beep, "stop 2", "play 2 sound/bgm2.wav", "pause 1"}},
      {3499, "Play!", {}},
      {3500, nullptr, {}},
  });
  EXPECT_EQ(channel(1), ChannelState::Paused);
  EXPECT_EQ(channel(2), ChannelState::Playing);
  EXPECT_EQ(eng().audio().file(2), "sound/bgm2.wav");
  // The last play call is the music's, as the beep at 3000 comes before it.
  EXPECT_EQ(eng().calls().named("play").back().args["loops"], -1);
  auto left = stageAll();
  EXPECT_EQ(left.count("image:images/background1.png"), 0u);
  EXPECT_EQ(left.count("text:Play!"), 0u);
}

TEST_F(CountdownTest, WithoutSoundKeepsItsTimingsAndOnlyResumesTheMenuChannel) {
  runFromInstructions(false);
  // The countdown's own resume of channel 1 is made whatever the setting holds.
  EXPECT_EQ(soundCalls(), (std::vector<std::string>{"volume 7 0.3", "resume 1"}));
  walk({
      {1000, "2", {}},
      {2000, "1", {}},
      {3000, "Play!", {}},
      {3500, nullptr, {}},
  });
  // Resuming channel 1 with nothing on it leaves it empty.
  for (int ch = 1; ch <= 16; ++ch) EXPECT_EQ(channel(ch), ChannelState::Empty) << ch;
}

}  // namespace
}  // namespace shell_test
