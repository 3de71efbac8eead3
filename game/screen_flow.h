#pragma once
#include <cstddef>

namespace game {
class Game;

// The screens of the app, one up at a time.
enum class Screen {
  None,
  Splash,
  Menu,
  Instructions,
  Countdown,
  Scene,
  Promotion,
  GameOver,
  AdBreak
};
inline constexpr Screen kScreens[] = {Screen::Splash,    Screen::Menu,   Screen::Instructions,
                                      Screen::Countdown, Screen::Scene,  Screen::Promotion,
                                      Screen::GameOver,  Screen::AdBreak};

// "the main menu", "the game scene", ...: for messages and traces.
const char* screenName(Screen screen);

// What makes a screen give way to the next.
enum class Cause {
  SplashOver,     // the splash's time is up
  Play,           // a play button
  Home,           // a home button
  CountdownOver,  // "Play!" has been shown
  LastLife,       // the ship's last life is lost
  PromotionOver,  // the promotion's time is up
  BreakToMenu,    // the advert break ends after the home button
  BreakToGame,    // the advert break ends after play again
};

// One step of the flow: on `cause`, screen `from` (already torn down) leads to `to`.
struct FlowStep {
  Screen from;
  Cause cause;
  Screen to;
};

// The whole flow of the app, at one glance; `moveOn` follows it.
//
//   splash ─▶ menu ─play─▶ instructions ─play─▶ countdown ─▶ scene ─last life─▶ promotion
//              ▲  ◀──home──┘                       ▲                               │
//              │                                   └── break to game ──┐           ▼
//              └──────────── break to menu ──── advert break ◀── play again / home ── game over
inline constexpr FlowStep kScreenFlow[] = {
    {Screen::Splash, Cause::SplashOver, Screen::Menu},
    {Screen::Menu, Cause::Play, Screen::Instructions},
    {Screen::Instructions, Cause::Play, Screen::Countdown},
    {Screen::Instructions, Cause::Home, Screen::Menu},
    {Screen::Countdown, Cause::CountdownOver, Screen::Scene},
    {Screen::Scene, Cause::LastLife, Screen::Promotion},
    {Screen::Promotion, Cause::PromotionOver, Screen::GameOver},
    {Screen::GameOver, Cause::Play, Screen::AdBreak},
    {Screen::GameOver, Cause::Home, Screen::AdBreak},
    {Screen::AdBreak, Cause::BreakToMenu, Screen::Menu},
    {Screen::AdBreak, Cause::BreakToGame, Screen::Countdown},
};

// The screen that `from` leads to on `cause`; Screen::None when the flow has no such step.
constexpr Screen nextScreen(Screen from, Cause cause) {
  for (const auto& step : kScreenFlow)
    if (step.from == from && step.cause == cause) return step.to;
  return Screen::None;
}

// Opens the screen that `from` leads to on `cause` (the caller has torn `from` down).
void moveOn(Game& g, Screen from, Cause cause);
// Opens a screen and makes it the current one.
void openScreen(Game& g, Screen screen);

}  // namespace game
