#pragma once
// Lettering: the "QUARROX" title, the "LITE" badge and the game-over caption,
// also drawn into the splash, the promotion and the instructions.

#include <functional>
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/fonts.h"
#include "tools/assetgen/jobs.h"
#include "tools/assetgen/paint.h"

namespace assetgen {

struct FancyText {
  TextStyle style;
  std::string text;
  double cx, cy;
  Rgb top, middle, bottom;  // vertical fill gradient
  Rgb outline;
  double outlineWidth;
  Rgb glow;
  double glowRadius, glowGain;
  // More outline added to the letters' path (drawn, lit and filled with them); may be empty.
  std::function<void(cairo_t*)> extraPath = {};
};

// Glowing text with a gradient fill, a dark outline and a bright edge on top.
void drawFancyText(Canvas& canvas, double scale, const FancyText& t);

// "QUARROX" centred on (cx, cy), `width` units wide for the letters.
void drawTitle(Canvas& canvas, double scale, const Fonts& fonts, double cx, double cy,
               double width);
// The "LITE" badge centred on (cx, cy), about 110 x 50 units.
void drawLiteBadge(Canvas& canvas, double scale, const Fonts& fonts, double cx, double cy);
// The green "NEW BEST" sticker of the game-over screen, centred on (cx, cy).
void drawNewBestBadge(Canvas& canvas, double scale, const Fonts& fonts, double cx, double cy);

void addTitleArt(JobList& jobs, const Fonts& fonts);

}  // namespace assetgen
