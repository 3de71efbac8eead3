#pragma once
#include <memory>

namespace engine {
class DisplayObject;
}
namespace fx {
class EffectGroup;
}

namespace game {
class Game;

// The "aurora" backdrop effect of one screen: made and started when the screen is built,
// stopped and at once destroyed when it is left (at the latest when the holder goes), so its
// streaks vanish with the screen.
class ScreenBackdrop {
 public:
  ScreenBackdrop();
  ~ScreenBackdrop();
  ScreenBackdrop(ScreenBackdrop&&) noexcept;
  ScreenBackdrop& operator=(ScreenBackdrop&&) noexcept;

  // Makes the effect, whose layer goes above everything on the screen so far, and starts it.
  void makeAndStart(Game& g);
  // Stops the emission, then destroys the effect with every streak; safe when there is none.
  void stopAndDestroy();
  bool exists() const { return effect_ != nullptr; }
  // The layer the streaks are drawn in (nullptr when there is no effect).
  engine::DisplayObject* layer() const;

 private:
  std::unique_ptr<fx::EffectGroup> effect_;
};

}  // namespace game
