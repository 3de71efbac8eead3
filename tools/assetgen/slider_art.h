#pragma once
// The steering slide control: a glass track with its dead zone marked, and a glossy knob, in
// the style of the round buttons.

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/jobs.h"

namespace assetgen {

// The track, filling the w x h box at (x, y) in units less a pixel-wide clear border.
// `deadZone` is the width of the middle patch that does not steer.
void drawSliderFrame(Canvas& canvas, double x, double y, double w, double h, double deadZone);
// The knob, filling the w x h box at (x, y) in units less a clear border.
void drawSliderKnob(Canvas& canvas, double x, double y, double w, double h);

void addSliderArt(JobList& jobs);

}  // namespace assetgen
