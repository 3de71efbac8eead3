#pragma once
// The two explanatory pictures: the instructions screen and the full-edition
// promotion.

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/fonts.h"
#include "tools/assetgen/jobs.h"

namespace assetgen {

// Draws one rock of class `k` (0 large, 1 medium, 2 small) at unit point (x, y)
// with mean radius `r` units, turned by `turn` of a revolution.
void drawRockIcon(Canvas& c, double s, int k, double x, double y, double r, double turn);
// The ship, drawn turned by `angle` degrees and `size` units across.
void drawShipAt(Canvas& c, double s, double x, double y, double size, double angle);

void addInstructionArt(JobList& jobs, const Fonts& fonts);
void addPromotionArt(JobList& jobs, const Fonts& fonts);

}  // namespace assetgen
