#pragma once
// The player's ship, its bullet and the flame sheet of its engine.

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/jobs.h"

namespace assetgen {

// The ship pointing up, filling a 40 x 40 unit box at the origin.
void drawShip(Canvas& canvas, double scale);

void addShipArt(JobList& jobs);

}  // namespace assetgen
