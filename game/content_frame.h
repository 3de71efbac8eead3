#pragma once

namespace game {

// The landscape content area every position of the game is given in, and its centre. The
// engine is told this size at start (game_look.cpp).
inline constexpr double kContentWidth = 480;
inline constexpr double kContentHeight = 320;
inline constexpr double kCentreX = kContentWidth / 2;   // 240
inline constexpr double kCentreY = kContentHeight / 2;  // 160

// A small button takes touches on at least this many content units a side: 40 units are
// 46-49 CSS pixels on a phone held sideways (844 x 390, with or without a notch and home
// indicator), over the 44-48 px that the phone platforms ask of a thumb's target.
inline constexpr double kMinHitSize = 40;

}  // namespace game
