#include "tools/assetgen/slider_art.h"

#include <algorithm>

#include "tools/assetgen/paint.h"

namespace assetgen {
namespace {

void verticalGradient(cairo_t* cr, double y0, double y1,
                      std::initializer_list<std::pair<double, Rgba>> stops) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  for (auto [t, c] : stops) {
    double a = c.a > 0 ? c.a : 1;  // stops are given premultiplied
    cairo_pattern_add_color_stop_rgba(g, t, c.r / a, c.g / a, c.b / a, c.a);
  }
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
}

}  // namespace

void drawSliderFrame(Canvas& canvas, double x, double y, double w, double h, double deadZone) {
  cairo_t* cr = canvas.cr();
  const Rgb rim = hex(0xD8F6FF), blue = hex(0x1E8CE8), deep = hex(0x06265A);
  const double inset = 2.2, r = (h - 2 * inset) * 0.3;
  const double l = x + inset, t = y + inset, iw = w - 2 * inset, ih = h - 2 * inset;
  // Dark glass, a little lighter at the bottom, where the light falls through.
  roundedRect(cr, l, t, iw, ih, r);
  verticalGradient(
      cr, t, t + ih,
      {{0, premul(hex(0x02081C), 0.62)}, {0.6, premul(deep, 0.5)}, {1, premul(blue, 0.42)}});
  cairo_fill(cr);
  // The dead zone: a faint lit patch with a tick at each end.
  double cx = x + w / 2, dz = deadZone / 2;
  cairo_rectangle(cr, cx - dz, t + 3, deadZone, ih - 6);
  verticalGradient(cr, t, t + ih,
                   {{0, premul(rim, 0.05)}, {0.5, premul(rim, 0.16)}, {1, premul(rim, 0.05)}});
  cairo_fill(cr);
  setColor(cr, rim, 0.45);
  cairo_set_line_width(cr, 0.8);
  for (double sx : {cx - dz, cx + dz}) {
    cairo_move_to(cr, sx, t + 4);
    cairo_line_to(cr, sx, t + ih - 4);
  }
  cairo_stroke(cr);
  // Chevrons near the ends: which way the ship turns.
  setColor(cr, rim, 0.55);
  cairo_set_line_width(cr, 1.4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  double my = y + h / 2, ch = std::min(6.0, ih * 0.16);
  for (int side : {-1, 1}) {
    double tip = cx + side * (w / 2 - inset - 7);
    cairo_move_to(cr, tip - side * ch * 0.8, my - ch);
    cairo_line_to(cr, tip, my);
    cairo_line_to(cr, tip - side * ch * 0.8, my + ch);
    cairo_stroke(cr);
  }
  // Gloss on the upper part, then the rim and an inner groove, as on the round buttons.
  roundedRect(cr, l + 2, t + 2, iw - 4, ih * 0.38, std::max(1.0, r - 2));
  verticalGradient(cr, t, t + ih * 0.42, {{0, premul({1, 1, 1}, 0.32)}, {1, premul({1, 1, 1}, 0)}});
  cairo_fill(cr);
  roundedRect(cr, l, t, iw, ih, r);
  setColor(cr, rim, 0.85);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  roundedRect(cr, l + 2.5, t + 2.5, iw - 5, ih - 5, std::max(1.0, r - 2.5));
  setColor(cr, blue, 0.55);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void drawSliderKnob(Canvas& canvas, double x, double y, double w, double h) {
  cairo_t* cr = canvas.cr();
  const double inset = 1.6, l = x + inset, t = y + inset, iw = w - 2 * inset, ih = h - 2 * inset;
  const double r = iw / 2;
  // A lit bar: bright in the middle across its width, like the dome of a button seen edge-on.
  roundedRect(cr, l, t, iw, ih, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(l, 0, l + iw, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.02, 0.15, 0.35);
  cairo_pattern_add_color_stop_rgb(g, 0.35, 0.6, 0.9, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.12, 0.55, 0.91);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.02, 0.15, 0.35);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, hex(0xD8F6FF), 0.95);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  // Grip lines across the middle.
  setColor(cr, hex(0x06265A), 0.8);
  cairo_set_line_width(cr, 0.8);
  for (double dy : {-4.0, 0.0, 4.0}) {
    cairo_move_to(cr, l + 1.5, y + h / 2 + dy);
    cairo_line_to(cr, l + iw - 1.5, y + h / 2 + dy);
  }
  cairo_stroke(cr);
}

void addSliderArt(JobList& jobs) {
  jobs.addImage({"images/interface/slider-frame.png", 100, 50, true, 0.5,
                 [](Canvas& c, double) { drawSliderFrame(c, 0, 0, 100, 50, 30); }});
  jobs.addImage({"images/interface/slider-knob.png", 10, 48, true, 0.2,
                 [](Canvas& c, double) { drawSliderKnob(c, 0, 0, 10, 48); }});
}

}  // namespace assetgen
