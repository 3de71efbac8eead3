#pragma once
// Full-screen pictures: the splash, the menu and game-over backgrounds, the
// countdown backdrop and the two layers behind a running game.

#include "tools/assetgen/fonts.h"
#include "tools/assetgen/jobs.h"

namespace assetgen {

// Screen pictures are 570 x 380 units: the 480 x 320 content area plus the
// letterbox bands, so content point (x, y) is picture point (x + 45, y + 30).
inline constexpr double kScreenW = 570, kScreenH = 380;
inline constexpr double kBandX = 45, kBandY = 30;

void addSceneArt(JobList& jobs, const Fonts& fonts);

}  // namespace assetgen
