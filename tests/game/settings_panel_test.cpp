// The settings panel: opened from the menu's gear and from the pause, worked by touch, saved at
// once, and gone back from to where it was opened.
#include "game/settings_panel.h"

#include <fstream>
#include <sstream>

#include "engine/device_input.h"
#include "game/channel_plan.h"
#include "game/player_settings_file.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using engine::Key;
using engine::PadButton;
using nlohmann::json;

class SettingsPanelTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    startAtMenu([](game::GameSettings& s) { s.showSplash = false; });
  }
  game::SettingsPanel* panel() { return g().settingsPanel.get(); }
  void press(const std::string& id) {
    ASSERT_TRUE(panel());
    auto b = panel()->button(id);
    ASSERT_TRUE(b) << id;
    tap(b);
  }
  void key(Key k) {
    eng().devices().key(k, true);
    eng().devices().key(k, false);
  }
  void padButton(PadButton b) {
    eng().devices().padButton(b, true);
    eng().devices().padButton(b, false);
  }
  std::string label(const std::string& id) { return panel()->button(id)->label(); }
  json onDisk() {
    std::ifstream in(std::filesystem::path(g().settings.dataDir) / game::kSettingsFile);
    if (!in) return nullptr;
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
  }
  void openFromMenu() {
    tap(g().flow.shown<game::MenuScreen>()->settingsButton);
    ASSERT_TRUE(panel());
  }
};

TEST_F(SettingsPanelTest, TheGearOpensThePanelOverTheMenuAndBackLeavesTheMenuAsItWas) {
  openFromMenu();
  EXPECT_EQ(stageTop().back(), "group") << "the panel lies over the menu";
  for (int i = 0; i < 3; ++i) press("musicDown");
  press("effectsUp");  // already at the top
  EXPECT_EQ(label("haptics"), "ON");
  press("haptics");
  EXPECT_EQ(label("haptics"), "OFF");
  EXPECT_EQ(onDisk(), json({{"musicVolume", 70}, {"effectsVolume", 100}, {"haptics", false}}));
  EXPECT_DOUBLE_EQ(eng().audio().heard(game::channel::kMenuMusic), 0.7) << "in force at once";

  // A touch on the menu's play button under the panel does nothing; Return presses the
  // panel's own focused button (the first, music down), never the menu's.
  tap(235, 260);
  key(Key::Return);
  EXPECT_EQ(g().currentScreen(), game::Screen::Menu);
  EXPECT_EQ(g().playerSettings.music(), 60);

  press("back");
  EXPECT_FALSE(panel());
  EXPECT_EQ(stageTop().back(), "group") << "the menu's buttons";
  tap(g().flow.shown<game::MenuScreen>()->myButton);
  EXPECT_EQ(g().currentScreen(), game::Screen::Instructions);
}

// With the pad alone (or keys) the ring goes round the panel's buttons, presses them, and a
// row pressed so waits for the next button like a tapped one.
TEST_F(SettingsPanelTest, ThePadAndTheKeysWorkThePanelThroughTheRing) {
  eng().devices().padConnected(true);
  openFromMenu();
  padButton(PadButton::A);
  EXPECT_EQ(g().playerSettings.music(), 90) << "the first button, music down";
  EXPECT_EQ(g().focus.focused(), panel()->button("musicDown").get());
  padButton(PadButton::DpRight);
  EXPECT_EQ(g().focus.focused(), panel()->button("musicUp").get());
  padButton(PadButton::A);
  EXPECT_EQ(g().playerSettings.music(), 100);
  key(Key::Tab);
  EXPECT_EQ(g().focus.focused(), panel()->button("effectsDown").get());
  key(Key::Return);
  EXPECT_EQ(g().playerSettings.effects(), 90);
  EXPECT_EQ(g().currentScreen(), game::Screen::Menu) << "nothing underneath moved";

  // To the fire row's pad button by the ring, then the next pad button is its new one.
  for (int i = 0; i < 40 && g().focus.focused() != panel()->button("pad-fire").get(); ++i)
    key(Key::Tab);
  ASSERT_EQ(g().focus.focused(), panel()->button("pad-fire").get());
  padButton(PadButton::A);
  EXPECT_EQ(panel()->awaiting(), "pad-fire");
  padButton(PadButton::B);
  EXPECT_EQ(label("pad-fire"), "B");
  EXPECT_TRUE(panel()) << "the new button is taken, it does not go back";
  padButton(PadButton::B);
  EXPECT_FALSE(panel());
}

TEST_F(SettingsPanelTest, ResetToDefaultsDropsEveryChoiceButKeepsUnknownKeys) {
  g().playerSettings.unknown["fromANewerVersion"] = 1;
  openFromMenu();
  press("reduceMotion");
  press("leftHanded");
  press("key-fire");
  key(Key::A);
  EXPECT_TRUE(game::reduceMotionOn(g()));
  press("reset");
  EXPECT_EQ(onDisk(), json({{"fromANewerVersion", 1}}));
  EXPECT_EQ(label("reduceMotion"), "OFF");
  EXPECT_EQ(label("leftHanded"), "OFF");
  EXPECT_EQ(label("key-fire"), "SPACE");
  EXPECT_FALSE(game::reduceMotionOn(g()));
}

// A row waits for the next key (or pad button) and takes it; an action that had it takes the
// row's old one, so no two actions share a key.
TEST_F(SettingsPanelTest, ARowTakesTheNextKeyOrPadButtonAndSwapsWithTheActionThatHadIt) {
  eng().devices().padConnected(true);
  openFromMenu();
  press("key-fire");
  EXPECT_EQ(panel()->awaiting(), "key-fire");
  EXPECT_EQ(label("key-fire"), "...");
  key(Key::Left);
  EXPECT_EQ(panel()->awaiting(), "");
  EXPECT_EQ(label("key-fire"), "LEFT");
  EXPECT_EQ(label("key-left"), "SPACE");

  press("pad-thrust");
  padButton(PadButton::A);
  EXPECT_EQ(label("pad-thrust"), "A");
  EXPECT_EQ(label("pad-fire"), "B");
  EXPECT_EQ(onDisk(), json({{"keys", {{"fire", "left"}, {"left", "space"}}},
                            {"pad", {{"thrust", "a"}, {"fire", "b"}}}}));

  // Waiting is given up by a second tap on the row; Escape then goes back.
  press("key-pause");
  press("key-pause");
  EXPECT_EQ(panel()->awaiting(), "");
  key(Key::Escape);
  EXPECT_FALSE(panel());
  EXPECT_EQ(g().currentScreen(), game::Screen::Menu);
}

TEST_F(SettingsPanelTest, FromThePauseThePanelGoesBackToThePausedGame) {
  menuToCountdown();
  eng().advance(3500);
  ASSERT_TRUE(g().scene());
  key(Key::P);
  ASSERT_TRUE(g().pause.overlay);
  ASSERT_TRUE(g().pause.settingsButton);
  tap(g().pause.settingsButton);
  ASSERT_TRUE(panel()) << "the gear's touch opens the panel, it does not go on";
  EXPECT_EQ(g().pause.countLeft, 0);
  press("effectsDown");
  EXPECT_EQ(g().playerSettings.effects(), 90);
  padButton(PadButton::B);  // no pad connected: nothing
  key(Key::Escape);
  EXPECT_FALSE(panel());
  EXPECT_TRUE(g().pause.overlay) << "still paused";
  EXPECT_TRUE(eng().paused());
  // The pause goes on as before: a tap counts down and the game runs again.
  tap(100, 100);
  EXPECT_EQ(g().pause.countLeft, 3);
  EXPECT_FALSE(g().pause.settingsButton->isVisible);
  eng().advance(1600);
  EXPECT_FALSE(eng().paused());
}

}  // namespace
}  // namespace shell_test
