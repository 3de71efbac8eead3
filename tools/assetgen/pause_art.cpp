#include "tools/assetgen/pause_art.h"

#include <cmath>

namespace assetgen {

namespace {

// A dark translucent disc with a light rim and two rounded white bars, drawn in a
// size x size square of logical units (the canvas comes scaled to its resolution).
void drawPause(Canvas& c, double size) {
  cairo_t* cr = c.cr();
  // The rim stays clear of the image border, so the icon fades out all around.
  const double mid = size / 2, radius = size / 2 - 2;
  cairo_arc(cr, mid, mid, radius, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.05, 0.08, 0.16, 0.55);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.85, 0.9, 1.0, 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);

  const double barW = size * 0.14, barH = size * 0.42, gap = size * 0.12;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, barW);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  for (double x : {mid - gap / 2 - barW / 2, mid + gap / 2 + barW / 2}) {
    cairo_move_to(cr, x, mid - barH / 2);
    cairo_line_to(cr, x, mid + barH / 2);
  }
  cairo_stroke(cr);
}

}  // namespace

void addPauseArt(JobList& jobs) {
  constexpr int kSize = 22;
  jobs.addImage({"images/interface/pause.png", kSize, kSize, true, 0.05,
                 [](Canvas& c, double) { drawPause(c, kSize); }});
  // Where the ship will come back: a soft cyan ring with a brighter dashed rim, 64 units.
  jobs.addImage({"images/interface/respawn-ring.png", 64, 64, true, 0.1, [](Canvas& c, double) {
                   cairo_t* cr = c.cr();
                   cairo_set_line_width(cr, 5);
                   cairo_set_source_rgba(cr, 0.5, 0.9, 1.0, 0.25);
                   cairo_arc(cr, 32, 32, 26, 0, 2 * M_PI);
                   cairo_stroke(cr);
                   const double dash[] = {6, 5};
                   cairo_set_dash(cr, dash, 2, 0);
                   cairo_set_line_width(cr, 1.6);
                   cairo_set_source_rgba(cr, 0.75, 0.97, 1.0, 0.9);
                   cairo_arc(cr, 32, 32, 26, 0, 2 * M_PI);
                   cairo_stroke(cr);
                 }});
}

}  // namespace assetgen
