#pragma once

namespace game {

// The countdown's moments, in ms after runGame: "2", "1", "Play!", then the text goes and
// the game scene is built.
inline constexpr double kCountdownTwoMs = 1000;
inline constexpr double kCountdownOneMs = 2000;
inline constexpr double kCountdownPlayMs = 3000;
inline constexpr double kCountdownEndMs = 3500;

}  // namespace game
