#pragma once
#include "engine/letterbox.h"

namespace game {

// The landscape content area every position of the game is given in, and its centre.
inline constexpr double kContentWidth = engine::Letterbox::kContentWidth;    // 480
inline constexpr double kContentHeight = engine::Letterbox::kContentHeight;  // 320
inline constexpr double kCentreX = kContentWidth / 2;                        // 240
inline constexpr double kCentreY = kContentHeight / 2;                       // 160

}  // namespace game
