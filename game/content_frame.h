#pragma once

namespace game {

// The landscape content area every position of the game is given in, and its centre. The
// engine is told this size at start (game_look.cpp).
inline constexpr double kContentWidth = 480;
inline constexpr double kContentHeight = 320;
inline constexpr double kCentreX = kContentWidth / 2;   // 240
inline constexpr double kCentreY = kContentHeight / 2;  // 160

}  // namespace game
