/*
 * Draws the ship, its bullet and the engine flame, and queues them as two images and a sheet. Ship
 * and bullet are vector shapes painted back to front over a glow made from their own silhouette,
 * while the flame is computed pixel by pixel from noise and a colour ramp. The ship painter is
 * also called from outside to place ships in larger pictures, so the edge fade belongs to the
 * sprite's job and not to the painter.
 */
#include "tools/assetgen/ship_art.h"

#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/paint.h"
#include "tools/assetgen/ramp.h"

namespace assetgen {
namespace {

// Leaves the outline as the current path for the caller to fill or stroke. It is symmetrical about
// x = 20, the axis the wings are mirrored on.
void hullPath(cairo_t* cr) {
  cairo_move_to(cr, 20, 1.5);
  cairo_curve_to(cr, 22.2, 5, 23.6, 10, 24.2, 16);
  cairo_line_to(cr, 25, 28);
  cairo_line_to(cr, 23.2, 35.5);
  cairo_line_to(cr, 16.8, 35.5);
  cairo_line_to(cr, 15, 28);
  cairo_line_to(cr, 15.8, 16);
  cairo_curve_to(cr, 16.4, 10, 17.8, 5, 20, 1.5);
  cairo_close_path(cr);
}

// A `side` of 1 gives the left wing as written and -1 mirrors it about x = 20: 3.2 becomes 36.8.
void wingPath(cairo_t* cr, double side) {
  auto X = [side](double x) { return 20 + side * (x - 20); };
  cairo_move_to(cr, X(16.2), 17);
  cairo_line_to(cr, X(3.2), 30.5);
  cairo_line_to(cr, X(2.8), 35);
  cairo_line_to(cr, X(8), 34.2);
  cairo_line_to(cr, X(15.4), 31);
  cairo_close_path(cr);
}

}  // namespace

void drawShip(Canvas& canvas, double scale) {
  cairo_t* cr = canvas.cr();
  auto silhouette = [](cairo_t* c) {
    hullPath(c);
    wingPath(c, 1);
    wingPath(c, -1);
    cairo_set_source_rgb(c, 1, 1, 1);
    cairo_fill(c);
  };
  // A faint cyan halo keeps the ship readable on any part of the sky.
  addGlow(canvas, scale, silhouette, hex(0x48C8FF), 1.6, 0.55);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Wings come before the hull, which then covers the upper corner of each wing root. The gradient
  // runs outward from the axis, to x 4 or x 36, so both wings darken towards the tip.
  for (double side : {1.0, -1.0}) {
    wingPath(cr, side);
    cairo_pattern_t* g = cairo_pattern_create_linear(20, 17, 20 - side * 16, 34);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.62, 0.68, 0.78);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.26, 0.30, 0.42);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, hex(0x0B1220));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Red stripe near the wing tip.
    auto X = [side](double x) { return 20 + side * (x - 20); };
    cairo_move_to(cr, X(5.6), 28.4);
    cairo_line_to(cr, X(3.3), 30.7);
    cairo_line_to(cr, X(3.0), 34.2);
    cairo_line_to(cr, X(7.6), 33.5);
    cairo_close_path(cr);
    setColor(cr, hex(0xE8402A));
    cairo_fill(cr);
  }
  hullPath(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(15, 0, 25, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.99, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.80, 0.85, 0.92);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.42, 0.47, 0.58);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, hex(0x0B1220));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // Panel line and a blue spine stripe.
  setColor(cr, hex(0x2E6CD8), 0.9);
  cairo_rectangle(cr, 19.3, 22, 1.4, 11);
  cairo_fill(cr);
  // Cockpit canopy.
  cairo_save(cr);
  // The ellipse is a unit circle under a stretched matrix. Restoring the matrix before the stroke
  // keeps the path but gives the pen an even 0.6 width all round.
  cairo_translate(cr, 20, 13.5);
  cairo_scale(cr, 2.1, 4.6);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_pattern_t* glass = cairo_pattern_create_linear(18, 9, 22, 18);
  cairo_pattern_add_color_stop_rgb(glass, 0, 0.75, 0.97, 1.0);
  cairo_pattern_add_color_stop_rgb(glass, 0.4, 0.15, 0.6, 0.95);
  cairo_pattern_add_color_stop_rgb(glass, 1, 0.03, 0.12, 0.35);
  cairo_set_source(cr, glass);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(glass);
  setColor(cr, hex(0x0B1220));
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  setColor(cr, {1, 1, 1}, 0.8);
  cairo_arc(cr, 19.2, 11.5, 0.8, 0, 2 * M_PI);
  cairo_fill(cr);
  // Engine nozzle with a warm glow at the tail.
  cairo_rectangle(cr, 17.4, 35.3, 5.2, 2.6);
  setColor(cr, hex(0x30343E));
  cairo_fill(cr);
  // The light reaches down to 37.6 + 3.6 = 41.2, beyond the 40-unit box.
  radialLight(cr, 20, 37.6, 3.6, hex(0xFFB040), 0.9);
}

namespace {

// The bullet: a short bright bolt pointing up, 6 x 14.
void drawShot(Canvas& canvas, double scale) {
  cairo_t* cr = canvas.cr();
  auto bolt = [](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, 3, 7);
    cairo_scale(c, 1.3, 4.6);
    cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(c);
    cairo_set_source_rgb(c, 1, 1, 1);
    cairo_fill(c);
  };
  addGlow(canvas, scale, bolt, hex(0x6FE8FF), 1.4, 1.6);
  cairo_save(cr);
  cairo_translate(cr, 3, 7);
  cairo_scale(cr, 1.2, 4.3);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 2.5, 0, 11.5);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 0.6, 0.75, 0.98, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.8, 1);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// One frame of the engine flame: hot at the nozzle (top), licking downward.
void drawFlame(Canvas& canvas, int frame) {
  static const Ramp fire{{0.0, {0.5, 0.05, 0.0}, 0.0},
                         {0.25, {0.9, 0.2, 0.02}, 0.55},
                         {0.5, {1.0, 0.55, 0.1}, 0.85},
                         {0.75, {1.0, 0.85, 0.35}, 1.0},
                         {1.0, {1.0, 1.0, 0.9}, 1.0}};
  // One entry per frame, so `frame` must be 0 to 2. The differing lengths and widths make the
  // flame flicker.
  const double lengths[3] = {27.5, 24.0, 29.5};
  const double widths[3] = {5.6, 6.2, 5.2};
  double len = lengths[frame], half = widths[frame] / 2;
  Pixmap p(canvas.width(), canvas.height());
  const int ss = 3;
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      Rgba acc{};
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          // Each pixel averages 3 x 3 samples for smooth edges. Subtracting 7 centres the flame in
          // a frame 14 pixels wide, so another width would need another offset.
          double fx = x + (sx + 0.5) / ss - 7.0, fy = y + (sy + 0.5) / ss;
          double t = fy / len;
          // Samples past the tip add nothing but still count in the average, which softens the
          // end. Skipping them also keeps `1 - t` positive for the fractional powers below.
          if (t >= 1) continue;
          double wob = noise2(fy * 0.25, frame * 3.7, 91) * 0.9;
          // The flame swells over its first 35 percent and then tapers to the tip. In frame 0 the
          // half width is 2.1 at the nozzle and about 2.58 at t = 0.35.
          double w = half * (0.75 + 0.55 * std::sin(std::min(t, 0.35) / 0.35 * M_PI / 2)) *
                     std::pow(1 - t, 0.8);
          // The sideways wobble is multiplied by `t`, so the flame stays attached at the nozzle
          // and sways more towards the tip. The floor of 0.05 prevents a division by almost zero
          // where the width vanishes.
          double d = (fx - wob * t) / std::max(w, 0.05);
          double core = std::exp(-d * d * 1.8);
          double flick = 0.75 + 0.35 * noise2(fx * 0.6, fy * 0.3 - frame * 2.3, 92);
          // Heat starts at 0.6 of its strength at the nozzle and reaches full strength at t =
          // 0.05, where 0.6 + 8 * 0.05 = 1, so no seam shows.
          double heat = core * std::pow(1 - t, 0.9) * flick * (t < 0.05 ? 0.6 + 8 * t : 1.0);
          Rgba c = fire.at(heat * 1.35);
          acc.r += c.r, acc.g += c.g, acc.b += c.b, acc.a += c.a;
        }
      float k = 1.0f / (ss * ss);
      p.at(x, y) = {acc.r * k, acc.g * k, acc.b * k, acc.a * k};
    }
  }
  p.paintOnto(canvas, 0, 0);
}

}  // namespace

void addShipArt(JobList& jobs) {
  jobs.addImage({"images/ship.png", 40, 40, true, 1, [](Canvas& c, double s) {
                   drawShip(c, s);
                   fadeEdges(c, 1.5 * s);  // the tail's glow reaches the bottom edge
                 }});
  jobs.addImage({"images/shot.png", 6, 14, false, 0.2, drawShot});
  jobs.addSheet(
      {"images/thrust.png", 14, 31, 3, 3, 0.1, [](Canvas& c, int i) { drawFlame(c, i); }});
}

}  // namespace assetgen
