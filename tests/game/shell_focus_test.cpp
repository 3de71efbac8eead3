// The focus ring: keys and the pad on every button of the screens, and the hints that follow
// the last input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/native_services.h"
#include "game/focus_ring.h"
#include "game/player_settings_file.h"
#include "game/screen_scores.h"
#include "kit/push_button.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using engine::Key;
using engine::PadButton;

class FocusTest : public ShellTest {
 protected:
  // The game at its menu, over a settings file with this text (none for nullptr).
  void begin(const char* settings = nullptr) {
    auto& game = make([](game::GameSettings& s) { s.showSplash = false; });
    if (settings)
      std::ofstream(std::filesystem::path(game.settings.dataDir) / game::kSettingsFile) << settings;
    game.start();
    eng().advance(0);
    eng().devices().padConnected(true);
  }
  void press(Key k) {
    eng().devices().key(k, true);
    eng().advance(50);
    eng().devices().key(k, false);
    eng().advance(50);
  }
  void press(PadButton b) {
    eng().devices().padButton(b, true);
    eng().advance(50);
    eng().devices().padButton(b, false);
    eng().advance(50);
  }
  // The ring on the stage, or nullptr.
  engine::Rect* ring() {
    for (auto& c : eng().stage().children())
      if (c->tag("myName") == "focusRing") return dynamic_cast<engine::Rect*>(c.get());
    return nullptr;
  }
  engine::DisplayObject* focused() { return g().focus.focused(); }
  std::vector<std::string> hints() {
    std::vector<std::string> out;
    for (auto& t : g().flow.shown<game::InstructionsScreen>()->keyHints) out.push_back(t->text());
    return out;
  }
  void toScene() {
    press(Key::Return);
    eng().advance(300);
    press(Key::Return);
    eng().advance(4000);
    ASSERT_TRUE(g().scene() && g().scene()->sceneGroup);
  }
};

TEST_F(FocusTest, ArrowsMoveTheRingReturnPressesAndATouchHidesIt) {
  begin();
  auto* menu = g().flow.shown<game::MenuScreen>();
  EXPECT_EQ(ring(), nullptr);  // nothing used yet
  press(Key::Right);           // the first move only shows where the ring is
  ASSERT_NE(ring(), nullptr);
  EXPECT_EQ(focused(), menu->myButton.get());
  EXPECT_EQ(ring()->x, 235);
  EXPECT_EQ(ring()->y, 260);
  EXPECT_EQ(ring()->width(), 108);  // the 100-unit button with a margin on each side
  press(Key::Right);
  EXPECT_EQ(focused(), menu->playButton.get());  // the music toggle
  EXPECT_EQ(ring()->x, 296);
  press(Key::Return);
  EXPECT_EQ(menu->toggle, 1);
  press(Key::Right);
  EXPECT_EQ(focused(), menu->settingsButton.get());
  press(Key::Right);  // nothing further right: it stays
  EXPECT_EQ(focused(), menu->settingsButton.get());
  press(Key::Left);
  press(Key::Left);
  EXPECT_EQ(focused(), menu->myButton.get());
  EXPECT_EQ(eng().stage().children().back().get(), ring());  // drawn over everything

  tap(20, 20);
  EXPECT_EQ(ring(), nullptr);
  EXPECT_EQ(g().focus.lastDevice(), game::InputDevice::Touch);
  press(Key::Return);  // keys still press what was focused, and the ring is back
  EXPECT_TRUE(instructionsUp());
  EXPECT_NE(ring(), nullptr);
}

TEST_F(FocusTest, TabAndTheShouldersGoRoundTheButtonsInTheirOrder) {
  begin();
  auto* menu = g().flow.shown<game::MenuScreen>();
  press(Key::Tab);  // shows the ring
  EXPECT_EQ(focused(), menu->myButton.get());
  press(Key::Tab);
  EXPECT_EQ(focused(), menu->playButton.get());
  press(PadButton::RightShoulder);
  EXPECT_EQ(focused(), menu->settingsButton.get());
  press(Key::Tab);
  EXPECT_EQ(focused(), menu->scoresButton.get());
  press(Key::Tab);  // round the end
  EXPECT_EQ(focused(), menu->myButton.get());
  eng().devices().key(Key::LeftShift, true);
  press(Key::Tab);
  eng().devices().key(Key::LeftShift, false);
  EXPECT_EQ(focused(), menu->scoresButton.get());
  eng().devices().key(Key::RightShift, true);  // either shift goes back
  press(Key::Tab);
  eng().devices().key(Key::RightShift, false);
  EXPECT_EQ(focused(), menu->settingsButton.get());
  press(Key::Tab);
  press(Key::Return);  // the table of best games, and back home with B
  ASSERT_TRUE(g().flow.shown<game::ScoresScreen>());
  EXPECT_EQ(focused(), g().flow.shown<game::ScoresScreen>()->homeButton.get());
  press(PadButton::B);
  EXPECT_TRUE(menuUp());
}

TEST_F(FocusTest, EscapeAndBGoBackFromTheInstructionsAndTheGameOverScreen) {
  begin();
  struct Case {
    const char* name;
    std::function<void()> back;
  };
  for (const Case& c :
       {Case{"escape", [&] { press(Key::Escape); }}, Case{"b", [&] { press(PadButton::B); }}}) {
    SCOPED_TRACE(c.name);
    press(Key::Return);
    ASSERT_TRUE(instructionsUp());
    c.back();
    EXPECT_TRUE(menuUp());
    eng().advance(300);
  }
  endGameToGameOver();
  press(PadButton::B);
  EXPECT_FALSE(gameOverUp());
  EXPECT_TRUE(g().flow.returnToMenu);  // home, through the advert break
}

TEST_F(FocusTest, ThePadReachesTheExitAndAnswersTheAlertWithTheRing) {
  begin();
  endGameToGameOver();
  auto* over = g().flow.shown<game::GameOverScreen>();
  press(PadButton::DpLeft);  // shows the ring on play again
  EXPECT_EQ(focused(), over->myButton5.get());
  press(PadButton::DpRight);
  EXPECT_EQ(focused(), over->myButton6.get());  // home
  press(PadButton::DpLeft);
  press(PadButton::DpLeft);
  EXPECT_EQ(focused(), over->myButton7.get());  // exit
  press(PadButton::A);
  auto& native = eng().native();
  ASSERT_TRUE(native.alertOpen());
  EXPECT_EQ(native.alertFocus(), 1);  // the alert rings its own first answer
  EXPECT_EQ(ring(), nullptr);
  eng().devices().padAxis(0.9);  // the stick moves it too, once per push
  eng().devices().padAxis(0.95);
  EXPECT_EQ(native.alertFocus(), 2);
  eng().devices().padAxis(0);
  press(PadButton::DpRight);
  press(PadButton::DpRight);  // the row ends at "Exit"
  EXPECT_EQ(native.alertFocus(), 3);
  press(PadButton::A);
  EXPECT_TRUE(eng().exitRequested());
}

TEST_F(FocusTest, HintsNameTheKeysOrThePadButtonsUsedLastAndNothingAfterATouch) {
  begin();
  press(Key::Return);
  ASSERT_TRUE(instructionsUp());
  EXPECT_EQ(hints(),
            (std::vector<std::string>{"ARROWS  OR  A / D", "UP  OR  W", "SPACE", "ENTER  PLAY",
                                      "P  OR  ESC  PAUSE", "RIGHT  CLICK"}));
  eng().devices().padAxis(-0.8);  // a push of the stick is the pad too
  EXPECT_EQ(hints(), (std::vector<std::string>{"D-PAD  OR  STICK", "B  OR  RT", "A", "A  PLAY",
                                               "START  PAUSE"}));
  eng().devices().padAxis(0);
  tap(20, 20);
  EXPECT_EQ(hints(), std::vector<std::string>{});

  ASSERT_TRUE(g().bindings.bindKeyByName(game::Action::Fire, "f"));
  ASSERT_TRUE(g().bindings.bindKeyByName(game::Action::Left, "j"));
  ASSERT_TRUE(g().bindings.bindPadByName(game::Action::Pause, "back"));
  press(Key::Down);
  EXPECT_EQ(hints(),
            (std::vector<std::string>{"J / RIGHT  OR  A / D", "UP  OR  W", "F", "ENTER  PLAY",
                                      "P  OR  ESC  PAUSE", "RIGHT  CLICK"}));
  press(PadButton::DpDown);
  EXPECT_EQ(hints().back(), "BACK  PAUSE");
}

TEST_F(FocusTest, ARemappedKeyFiresAndTheOldOneNoLonger) {
  begin(R"({"keys": {"fire": "f"}, "pad": {"fire": "x"}})");
  toScene();
  auto& fire = *g().scene()->fireButton;
  const Key f = *engine::keyByName("f");
  eng().devices().key(Key::Space, true);
  eng().advance(100);
  EXPECT_FALSE(fire.held());
  EXPECT_FALSE(g().scene()->ship->firing);
  eng().devices().key(Key::Space, false);
  eng().devices().key(f, true);
  eng().advance(100);
  EXPECT_TRUE(fire.held());
  EXPECT_TRUE(g().scene()->ship->firing);
  eng().devices().key(f, false);
  EXPECT_FALSE(fire.held());
  press(PadButton::A);  // the pad's fire moved to X
  EXPECT_FALSE(g().scene()->ship->firing);
  eng().devices().padButton(PadButton::X, true);
  eng().advance(100);
  EXPECT_TRUE(fire.held());
}

TEST_F(FocusTest, InThePauseAHeldFireKeyWaitsForPlayAndATapOfItGoesOn) {
  begin();
  toScene();
  press(Key::P);
  ASSERT_TRUE(g().pause.overlay);
  EXPECT_EQ(focused(), g().pause.title.get());  // "PAUSED": it goes on
  eng().devices().key(Key::Space, true);
  eng().advance(1000);
  eng().devices().key(Key::Space, false);
  EXPECT_EQ(g().pause.countLeft, 0);  // held: still paused
  press(Key::Space);
  EXPECT_EQ(g().pause.countLeft, 3);
  eng().advance(2000);
  EXPECT_FALSE(g().pause.overlay);
  press(Key::Escape);
  ASSERT_TRUE(g().pause.overlay);
  press(Key::Return);
  EXPECT_EQ(g().pause.countLeft, 3);
}

TEST_F(FocusTest, ACaptureTakesTheNextKeyAndItsReleaseAndNothingElse) {
  begin();
  std::vector<std::string> got;
  g().focus.captureNext([&](const engine::DeviceEvent& e) {
    got.push_back(e.kind == engine::DeviceEvent::Kind::Key ? engine::keyName(e.key)
                                                           : engine::padButtonName(e.button));
  });
  EXPECT_TRUE(g().focus.capturing());
  press(Key::Return);  // a rebinding row takes even Enter
  EXPECT_TRUE(menuUp());
  EXPECT_FALSE(g().focus.capturing());
  g().focus.captureNext(
      [&](const engine::DeviceEvent& e) { got.push_back(engine::padButtonName(e.button)); });
  press(PadButton::Y);
  EXPECT_EQ(got, (std::vector<std::string>{"return", "y"}));
  press(Key::Return);
  EXPECT_TRUE(instructionsUp());
}

}  // namespace
}  // namespace shell_test
