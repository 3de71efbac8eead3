#pragma once
#include <cstddef>
#include <memory>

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
  AdBreak,
  Scores
};
inline constexpr Screen kScreens[] = {Screen::Splash,    Screen::Menu,    Screen::Instructions,
                                      Screen::Countdown, Screen::Scene,   Screen::Promotion,
                                      Screen::GameOver,  Screen::AdBreak, Screen::Scores};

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
  Scores,         // the menu's trophy button: the table of best games
  Replay,         // a recorded game starts playing (the menu's demo, a row of the table)
  DemoOver,       // the menu's demo has ended or was left
  WatchOver,      // a game watched from the table has ended or was left
};

// One step of the flow: on `cause`, screen `from` (already ended) leads to `to`.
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
//   menu ─trophy─▶ table of best games ─home─▶ menu
//
// A recorded game plays in the scene from the screen that asked for it (the menu's demo, a
// row of the table) and ends back there.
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
    {Screen::Menu, Cause::Scores, Screen::Scores},
    {Screen::Scores, Cause::Home, Screen::Menu},
    {Screen::Menu, Cause::Replay, Screen::Scene},
    {Screen::Scene, Cause::DemoOver, Screen::Menu},
    {Screen::Scores, Cause::Replay, Screen::Scene},
    {Screen::Scene, Cause::WatchOver, Screen::Scores},
};

// The screen that `from` leads to on `cause`; Screen::None when the flow has no such step.
constexpr Screen nextScreen(Screen from, Cause cause) {
  for (const auto& step : kScreenFlow)
    if (step.from == from && step.cause == cause) return step.to;
  return Screen::None;
}

// One screen while it is up. Its constructor builds what it shows and starts its work
// (timers, fades, listeners, effects); its destructor ends all of it. Only the flow makes and
// ends screens, so a screen never outlives its time on the stage, and work it holds never
// finds it gone.
class ShownScreen {
 public:
  virtual ~ShownScreen() = default;
  // Called once the flow has made this the open screen (after its constructor).
  virtual void shown() {}
  ShownScreen(const ShownScreen&) = delete;
  ShownScreen& operator=(const ShownScreen&) = delete;

 protected:
  ShownScreen() = default;
};

// Owns the screen that is up and is the one place that moves from one screen to the next.
class ScreenFlow {
 public:
  explicit ScreenFlow(Game& g) : g_(g) {}
  ~ScreenFlow();
  ScreenFlow(const ScreenFlow&) = delete;
  ScreenFlow& operator=(const ScreenFlow&) = delete;

  // The screen that is up (the one opened last).
  Screen current() const { return current_; }
  // The open screen as its own type; nullptr when another one is up.
  template <class T>
  T* shown() const {
    return dynamic_cast<T*>(open_.get());
  }

  // Ends the open screen, if any, and opens `screen` in its place: the splash at start-up,
  // or a screen on its own for a test.
  void open(Screen screen);
  // Ends `from` and opens the screen the table leads to on `cause`. A screen calls this as
  // the last thing it does: on return it is gone.
  void moveOn(Screen from, Cause cause);

  // Set when the game-over screen is left by home: the advert break then leads to the menu.
  bool returnToMenu = false;

 private:
  Game& g_;
  Screen current_ = Screen::None;
  std::unique_ptr<ShownScreen> open_;
};

}  // namespace game
