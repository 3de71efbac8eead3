#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/audio_clip.h"
#include "engine/display_types.h"
#include "engine/image_button.h"
#include "game/content_frame.h"

namespace game {
class Game;

// An image placed at a given content size, centred at (x, y).
std::shared_ptr<engine::Image> placeImageRect(engine::Engine& eng, engine::Group& parent,
                                              const std::string& file, double w, double h, double x,
                                              double y);

// One of the screens' image buttons: left/top/size in content units, an empty label. Every
// event counts as handled.
struct ScreenButton {
  double left, top, width, height;
  const char* upImage;
  const char* downImage;
  const char* id;
  engine::HitMargins hitMargins{};
};

// The widening of a 32-unit corner button that stands beside the round play button: it grows
// away from the play button and downwards, so none of the play button's area changes hands.
inline constexpr double kSmallButtonGrowth = kMinHitSize - 32;
inline constexpr engine::HitMargins kGrowRightDown{0, 0, kSmallButtonGrowth, kSmallButtonGrowth};
inline constexpr engine::HitMargins kGrowLeftDown{kSmallButtonGrowth, 0, 0, kSmallButtonGrowth};
std::shared_ptr<engine::ImageButton> makeScreenButton(
    engine::Engine& eng, engine::Group& parent, const ScreenButton& button,
    std::function<void(const engine::ButtonEvent&)> handler);

}  // namespace game
