/*
 * Checks start-up, the splash and the sprite catalogue. Starting the game sets up the device
 * services, loads the sounds and shows the splash; the menu comes only when the clock is advanced,
 * even with the splash switched off. The catalogue tests skip start-up: they make a game, fill the
 * catalogue themselves and ask it for sprites by key. Sheets and sequences are compared with a
 * table, and then sprites are played against the engine's clock to see which frame shows when.
 */
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/call_log.h"
#include "engine/display_types.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using engine::ChannelState;

// The clock is not advanced here, so everything checked is done by start itself and not by a
// timer.
TEST_F(ShellTest, StartUpRunsInOrderAndShowsTheSplashWithItsLoader) {
  auto& game = make();
  game.start();

  std::vector<std::string> calls;
  for (auto& c : eng().calls().all()) calls.push_back(c.call);
  // Only the first three calls are compared, in order; others may follow them in the log.
  std::vector<std::string> services(calls.begin(), calls.begin() + 3);
  EXPECT_EQ(services, (std::vector<std::string>{"statusBar", "idleTimer", "multitouch"}));
  EXPECT_TRUE(eng().calls().named("statusBar").at(0).args["hidden"].get<bool>());
  EXPECT_FALSE(eng().calls().named("idleTimer").at(0).args["enabled"].get<bool>());
  EXPECT_TRUE(eng().calls().named("multitouch").at(0).args["enabled"].get<bool>());
  EXPECT_EQ(soundCalls(), (std::vector<std::string>{"volume 7 0.3"}));
  EXPECT_DOUBLE_EQ(eng().audio().volume(7), 0.3);

  // Every sound is in memory (or ready to stream) before any screen can play one.
  for (auto* h :
       {&game.sounds.bgm, &game.sounds.bgm2, &game.sounds.countdownBeep, &game.sounds.buttonClick,
        &game.sounds.fire, &game.sounds.meteorSound, &game.sounds.energyballMove,
        &game.sounds.thrust, &game.sounds.shipEx, &game.sounds.asteroidEx, &game.sounds.metballEx})
    EXPECT_TRUE(*h);
  // The two music tracks are streamed, while the click is held in memory.
  EXPECT_TRUE(game.sounds.bgm->isStream());
  EXPECT_TRUE(game.sounds.bgm2->isStream());
  EXPECT_FALSE(game.sounds.buttonClick->isStream());

  EXPECT_EQ(stageTop(),
            (std::vector<std::string>{"image:images/splash.png", "sprite:images/loader.png"}));
  auto& splash = *game.flow.shown<game::SplashScreen>();
  EXPECT_EQ(splash.splash->x, 240);
  EXPECT_EQ(splash.splash->y, 160);
  EXPECT_FALSE(splash.splash->fixedSize());
  EXPECT_EQ(splash.loader->x, 240);
  EXPECT_EQ(splash.loader->y, 235);
  EXPECT_TRUE(splash.loader->isPlaying());
  // The splash itself is silent: the volume set for channel 7 does not put a sound on it.
  for (int ch = 1; ch <= 16; ++ch) EXPECT_EQ(channel(ch), ChannelState::Empty) << ch;
}

TEST_F(ShellTest, TheSplashGivesWayToTheMenuAfterItsTime) {
  struct Case {
    bool showSplash;
    // A negative value for before means there is no earlier moment to check. That is the case
    // without the splash, where the menu is due at 0 ms.
    double before, at;  // ms: menu not up yet / menu up
  };
  for (const Case& c : {Case{true, 1999, 2000}, Case{false, -1, 0}}) {
    SCOPED_TRACE(c.showSplash);
    auto& game = make([&](game::GameSettings& s) { s.showSplash = c.showSplash; });
    game.start();
    EXPECT_FALSE(menuUp());  // timers only run once start-up has finished
    if (c.before >= 0) {
      eng().advance(c.before);
      EXPECT_FALSE(menuUp());
    }
    // Advances only by what is left. With the splash that is 2000 - 1999 = 1 ms. Without it, 0 -
    // max(0, -1) = 0 ms, and even an advance of nothing must run the timer that is already due.
    eng().advance(c.at - std::max(0.0, c.before));
    ASSERT_TRUE(menuUp());
    EXPECT_EQ(eng().now(), c.at);
    // The splash is gone and the menu music started: the sounds were loaded first.
    for (auto& d : stageAll()) {
      EXPECT_NE(d, "image:images/splash.png");
      EXPECT_NE(d, "sprite:images/loader.png");
    }
    EXPECT_EQ(channel(1), ChannelState::Playing);
    EXPECT_EQ(eng().audio().file(1), "sound/bgm1.wav");
  }
}

// The catalogue is empty until createSpriteStuff is called, so that has to come before any sprite
// is made from it.
TEST_F(ShellTest, SpriteCatalogueHoldsTheTenSheetsAndSequences) {
  auto& game = make();
  EXPECT_TRUE(game.gameSprites.sheets.empty());
  EXPECT_TRUE(game.gameSprites.sequences.empty());
  game.gameSprites.createSpriteStuff();

  struct Row {
    const char* key;
    engine::ImageSheet sheet;
    engine::SpriteSequence seq;
  };
  // The sequence numbers are first frame, number of frames, time for one pass in ms, and loop
  // count, where 0 repeats without end and 1 plays once. A sequence may use fewer frames than its
  // sheet has: the explosions show 16 of 18.
  const Row rows[] = {
      {"large", {"images/asteroidgrey.png", 100, 100, 120}, {"normalRun", 1, 120, 3000, 0}},
      {"medium", {"images/asteroidMed.png", 46, 46, 100}, {"normalRun", 1, 100, 3000, 0}},
      {"small", {"images/asteroidSmall.png", 23, 23, 100}, {"normalRun", 1, 100, 3000, 0}},
      {"meteors", {"images/meteor.png", 153, 30, 3}, {"meteorReg", 1, 3, 150, 0}},
      {"explosion", {"images/explosion-yellow.png", 64, 72, 18}, {"explosion", 1, 16, 500, 1}},
      {"energyBall", {"images/energyball.png", 40, 40, 30}, {"energyBall", 1, 27, 1500, 0}},
      {"thrust", {"images/thrust.png", 14, 31, 3}, {"thrust", 1, 3, 750, 0}},
      {"shipEx", {"images/shipEx.png", 75, 75, 11}, {"shipEx", 1, 11, 500, 1}},
      {"energyEx", {"images/explosion-blue.png", 64, 72, 18}, {"energyEx", 1, 16, 500, 1}},
      {"loader", {"images/loader.png", 128, 128, 32}, {"loader", 1, 32, 1500, 0}},
  };
  // The sizes rule out extra entries; the lookups by key below rule out missing ones.
  EXPECT_EQ(game.gameSprites.sheets.size(), 10u);
  EXPECT_EQ(game.gameSprites.sequences.size(), 10u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    const auto& sheet = *game.gameSprites.sheets.at(r.key);
    EXPECT_EQ(sheet.file, r.sheet.file);
    EXPECT_EQ(sheet.frameWidth, r.sheet.frameWidth);
    EXPECT_EQ(sheet.frameHeight, r.sheet.frameHeight);
    EXPECT_EQ(sheet.frameCount, r.sheet.frameCount);
    const auto& seq = game.gameSprites.sequences.at(r.key);
    EXPECT_EQ(seq.name, r.seq.name);
    EXPECT_EQ(seq.start, r.seq.start);
    EXPECT_EQ(seq.count, r.seq.count);
    EXPECT_EQ(seq.time, r.seq.time);
    EXPECT_EQ(seq.loopCount, r.seq.loopCount);
    EXPECT_EQ(seq.loopDirection, "forward");

    // Sprites of one key share its sheet.
    auto a = game.gameSprites.make(eng(), eng().stage(), r.key);
    auto b = game.gameSprites.make(eng(), eng().stage(), r.key);
    ASSERT_TRUE(a && b);
    // Compares addresses, so an equal copy of the sheet would not pass.
    EXPECT_EQ(&a->sheet(), &b->sheet());
    EXPECT_FALSE(a->isPlaying());
  }
  // An unknown key gives a null pointer, so callers can test the result.
  EXPECT_EQ(game.gameSprites.make(eng(), eng().stage(), "ship"), nullptr);

  // An energy ball loops frames 1 to 27 and never shows the sheet's last three.
  auto ball = game.gameSprites.make(eng(), eng().stage(), "energyBall");
  ball->play();
  int highest = 0;
  // 200 steps of 10 ms make 2000 ms, more than one 1500 ms pass. Each of the 27 frames lasts about
  // 55 ms, so sampling every 10 ms cannot miss one. Exactly 27 shows that the last frame is
  // reached and not passed.
  for (int step = 0; step < 200; ++step) {
    eng().advance(10);
    highest = std::max(highest, ball->frame());
  }
  EXPECT_EQ(highest, 27);
}

// The frame a sprite of each key shows at moments after it starts playing: looping sheets
// wrap round, one-pass explosions rest on their last shown frame.
TEST_F(ShellTest, CatalogueSpritesPlayTheirSequencesOnTime) {
  struct Case {
    const char* key;
    std::vector<std::pair<double, int>> frames;  // ms after play, frame shown
  };
  // A frame lasts the sequence's time divided by its frame count. For explosion that is 500 / 16 =
  // 31.25 ms, so at 260 ms eight frames are over and the ninth shows. For thrust it is 750 / 3 =
  // 250 ms, so 875 ms is 125 ms into the second pass, back on frame 1. The moments chosen lie away
  // from frame changes.
  const Case cases[] = {
      {"explosion", {{15, 1}, {260, 9}, {484, 16}, {600, 16}, {5000, 16}}},
      {"energyEx", {{15, 1}, {260, 9}, {484, 16}, {600, 16}, {5000, 16}}},
      {"shipEx", {{20, 1}, {250, 6}, {480, 11}, {600, 11}, {3000, 11}}},
      {"thrust", {{125, 1}, {375, 2}, {625, 3}, {875, 1}, {1625, 1}}},
      {"meteors", {{25, 1}, {75, 2}, {125, 3}, {175, 1}, {325, 1}}},
      {"loader", {{20, 1}, {1480, 32}, {1520, 1}}},
  };
  auto& game = make();
  game.gameSprites.createSpriteStuff();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto sprite = game.gameSprites.make(eng(), eng().stage(), c.key);
    ASSERT_TRUE(sprite);
    sprite->play();
    // The clock runs on from one case to the next, so the moments are counted from here.
    const double start = eng().now();
    EXPECT_EQ(sprite->frame(), 1) << "plays from its first frame";
    for (auto [ms, frame] : c.frames) {
      // The moments are measured from the start of play and not from each other, so each list must
      // be in rising order. For thrust, going from 125 to 375 advances 250 ms.
      eng().advance(start + ms - eng().now());
      EXPECT_EQ(sprite->frame(), frame) << ms << " ms";
    }
    sprite->removeSelf();
  }
}

}  // namespace
}  // namespace shell_test
