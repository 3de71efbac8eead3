/*
 * Keeps one screen open and swaps it for the next. moveOn looks up the target in kScreenFlow and
 * hands it to open, which destroys the old screen, does the work due between screens and builds
 * the new one through kOpeners. That table is indexed by the enum's value, so its order matters
 * and is checked at compile time.
 */
#include "game/screen_flow.h"

#include <cstdio>

#include "engine/texture_cache.h"
#include "game/advert_break.h"
#include "game/game.h"
#include "game/promotion.h"
#include "game/scene.h"
#include "game/score.h"
#include "game/screen_countdown.h"
#include "game/screen_game_over.h"
#include "game/screen_instructions.h"
#include "game/screen_menu.h"
#include "game/screen_scores.h"
#include "game/screen_splash.h"

namespace game {

namespace {

// What builds each screen.
struct Opener {
  Screen screen;
  // Null for Screen::None, in which case open leaves no screen up.
  std::unique_ptr<ShownScreen> (*open)(Game&);
  const char* name;
};
constexpr Opener kOpeners[] = {
    {Screen::None, nullptr, "no screen"},
    {Screen::Splash, &showStartupSplash, "the splash"},
    {Screen::Menu, &mainMenu, "the main menu"},
    {Screen::Instructions, &instruction, "the instructions"},
    {Screen::Countdown, &runGame, "the countdown"},
    {Screen::Scene, &displayGroup, "the game scene"},
    {Screen::Promotion, &loadAd, "the promotion"},
    {Screen::GameOver, &gameOverScreen, "the game-over screen"},
    {Screen::AdBreak, &showAdBreak, "the advert break"},
    {Screen::Scores, &scoresScreen, "the table of best games"},
};

constexpr bool openersInScreenOrder() {
  // Screen::Menu has the value 2, so kOpeners[2] must be its row; a screen inserted mid-enum
  // without a row here stops the build.
  for (size_t i = 0; i < std::size(kOpeners); ++i)
    if (static_cast<size_t>(kOpeners[i].screen) != i) return false;
  return true;
}
static_assert(openersInScreenOrder(), "one opener per screen, in the order of the screens");

constexpr bool everyScreenIsReached() {
  for (Screen s : kScreens) {
    bool reached = s == Screen::Splash;  // opened by the start-up
    for (const auto& step : kScreenFlow) reached = reached || step.to == s;
    if (!reached) return false;
  }
  return true;
}
static_assert(everyScreenIsReached(), "every screen is reached by a step of the flow");

}  // namespace

const char* screenName(Screen screen) { return kOpeners[static_cast<size_t>(screen)].name; }

ScreenFlow::~ScreenFlow() { open_.reset(); }

void ScreenFlow::open(Screen screen) {
  // The old screen is gone before the new one builds anything: its objects leave the stage
  // and its work stops first.
  open_.reset();
  // Set before the opener runs, so a constructor that asks current() gets its own screen, while
  // shown() on the flow still gives nullptr until the opener returns.
  current_ = screen;
  g_.eng().textures().screenChanged();
  g_.eng().statsSection(screenName(screen));
  takeUpBestOnDisk(g_);
  if (auto make = kOpeners[static_cast<size_t>(screen)].open) {
    open_ = make(g_);
    // Called only after open_ is set, so the screen can be found through the flow by then. An
    // opener must therefore return a screen, never null.
    open_->shown();
  }
}

void ScreenFlow::moveOn(Screen from, Cause cause) {
  Screen to = nextScreen(from, cause);
  // A pair without a step, such as Splash with Home, leaves the open screen up and prints one
  // line.
  if (to == Screen::None) {
    std::fprintf(stderr, "quarrox: %s has no way on from here\n", screenName(from));
    return;
  }
  open(to);
}

}  // namespace game
