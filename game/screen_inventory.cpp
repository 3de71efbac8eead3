/*
 * Records which screens a picture, a text or the backdrop effect can belong to, so that what is on
 * the stage can be traced to a screen. All the answers are bit sets of the same kind, so a caller
 * can narrow them down by intersecting them. The data is constant and the functions can be called
 * in any order.
 */
#include "game/screen_inventory.h"

#include "game/screen_scores.h"

namespace game {

namespace {
// Named single bits keep the table short; joining two with | gives a set that holds both screens.
constexpr ScreenSet kSplash = screenBit(Screen::Splash);
constexpr ScreenSet kMenu = screenBit(Screen::Menu);
constexpr ScreenSet kInstructions = screenBit(Screen::Instructions);
constexpr ScreenSet kCountdown = screenBit(Screen::Countdown);
constexpr ScreenSet kScene = screenBit(Screen::Scene);
constexpr ScreenSet kPromotion = screenBit(Screen::Promotion);
constexpr ScreenSet kGameOver = screenBit(Screen::GameOver);
constexpr ScreenSet kAdBreak = screenBit(Screen::AdBreak);
constexpr ScreenSet kScores = screenBit(Screen::Scores);

// Shared images narrow the choice only together: button-up.png leaves four screens, and adding
// home-button.png rules out the menu. Paths count in full, since the two background1.png files
// belong to different screens. A picture renamed in a screen's code must be renamed here too.
constexpr ScreenImage kImages[] = {
    {"images/splash.png", kSplash, true},
    {"images/background-free.png", kMenu | kScores, true},
    {"images/music-up.png", kMenu, false},
    {"images/music-down.png", kMenu, false},
    {"images/trophy-button.png", kMenu, false},
    {"images/trophy-button-down.png", kMenu, false},
    {"images/instruction-3d-dimmed2.png", kInstructions, true},
    {"images/interface/starBack_380_570.png", kScene, true},
    {"images/interface/background1.png", kScene, true},
    {"images/interface/buttonA.png", kScene, false},
    {"images/interface/buttonAOver.png", kScene, false},
    {"images/interface/buttonB.png", kScene, false},
    {"images/interface/buttonBOver.png", kScene, false},
    {"images/interface/slider-frame.png", kScene, false},
    {"images/interface/slider-knob.png", kScene, false},
    {"images/buy-splash.png", kPromotion, true},
    {"images/gameoverback.png", kGameOver, true},
    {"images/gameover.png", kGameOver, false},
    {"images/newbest.png", kGameOver, false},
    {"images/exit-buttons.png", kGameOver, false},
    {"images/exit-button-down.png", kGameOver, false},
    {"images/background1.png", kCountdown | kAdBreak, true},
    {"images/namebrighter.png", kMenu | kGameOver, false},
    {"images/lite.png", kMenu | kGameOver, false},
    {"images/button-up.png", kMenu | kInstructions | kGameOver | kScores, false},
    {"images/button-down.png", kMenu | kInstructions | kGameOver | kScores, false},
    {"images/home-button.png", kInstructions | kGameOver | kScores, false},
    {"images/home-button-down.png", kInstructions | kGameOver | kScores, false},
};
}  // namespace

// A view of the static table, not a copy, so it stays valid for the whole run.
std::span<const ScreenImage> screenImages() { return kImages; }

// Matches the whole text exactly, including case and the space before the exclamation mark. The
// scores title is a shared constant, while the other strings must be kept equal to what their
// screens show. An unknown text gives 0, the empty set.
ScreenSet screensOfText(const std::string& text) {
  if (text == "3" || text == "2" || text == "1" || text == "Play!") return kCountdown;
  if (text == "PLEASE WAIT !") return kAdBreak;
  if (text == kScoresTitle) return kScores;
  return 0;
}

ScreenSet screensWithBackdropEffect() { return kMenu | kPromotion | kGameOver; }

}  // namespace game
