#pragma once
#include <memory>

namespace game {
class Game;

// The "aurora" backdrop effect of one screen: made and started when the screen is built,
// stopped and at once destroyed when it is left, so its streaks vanish with the screen.
class ScreenBackdrop {
 public:
  ScreenBackdrop();
  ~ScreenBackdrop();
  ScreenBackdrop(ScreenBackdrop&&) noexcept;
  ScreenBackdrop& operator=(ScreenBackdrop&&) noexcept;

  // Makes the effect above everything on the screen so far, and starts its emission.
  void makeAndStart(Game& g);
  // Stops the emission and destroys the effect with every streak; safe when there is none.
  void stopAndDestroy();
  bool exists() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace game
