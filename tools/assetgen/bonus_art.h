#pragma once
// The two bonus targets: the meteor (hot head at the left, tail to the right)
// and the pulsing energy ball.

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/jobs.h"

namespace assetgen {

// Frame `frame` of the energy ball, centred on pixel (cx, cy), `scale` times its sheet size.
void renderEnergyBall(Pixmap& target, double cx, double cy, double scale, int frame);
// Frame `frame` of the meteor with its head centre at pixel (hx, hy).
void renderMeteor(Pixmap& target, double hx, double hy, double scale, int frame);

inline constexpr int kEnergyBallLoop = 27;  // frames in one pulse

void addBonusArt(JobList& jobs);

}  // namespace assetgen
