#include "tools/assetgen/hit_art.h"

#include <cmath>

namespace assetgen {

void addHitArt(JobList& jobs) {
  // The flash: a white-hot core in a warm glow that fades to nothing at the edge, drawn
  // additively over the field, 64 units.
  jobs.addImage({"images/fx/hit-flash.png", 64, 64, true, 0.1, [](Canvas& c, double) {
                   cairo_t* cr = c.cr();
                   cairo_pattern_t* glow = cairo_pattern_create_radial(32, 32, 0, 32, 32, 31);
                   cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 1.0, 0.95, 1.0);
                   cairo_pattern_add_color_stop_rgba(glow, 0.18, 1.0, 0.93, 0.7, 0.95);
                   cairo_pattern_add_color_stop_rgba(glow, 0.45, 1.0, 0.62, 0.25, 0.45);
                   cairo_pattern_add_color_stop_rgba(glow, 1.0, 0.9, 0.3, 0.1, 0.0);
                   cairo_set_source(cr, glow);
                   cairo_paint(cr);
                   cairo_pattern_destroy(glow);
                 }});
  // A chip of rock: an uneven grey pentagon lit from the top left, 8 units, drawn at the size
  // of each piece and tinted.
  jobs.addImage(
      {"images/fx/debris.png", 8, 8, true, 0.05, [](Canvas& c, double) {
         cairo_t* cr = c.cr();
         const double pts[][2] = {{1.2, 3.0}, {4.2, 0.8}, {7.2, 2.4}, {6.6, 6.8}, {2.2, 7.2}};
         cairo_move_to(cr, pts[0][0], pts[0][1]);
         for (const auto& p : pts) cairo_line_to(cr, p[0], p[1]);
         cairo_close_path(cr);
         cairo_pattern_t* lit = cairo_pattern_create_linear(1, 1, 7, 7);
         cairo_pattern_add_color_stop_rgb(lit, 0.0, 0.92, 0.9, 0.86);
         cairo_pattern_add_color_stop_rgb(lit, 1.0, 0.42, 0.4, 0.38);
         cairo_set_source(cr, lit);
         cairo_fill_preserve(cr);
         cairo_pattern_destroy(lit);
         cairo_set_source_rgba(cr, 0.2, 0.19, 0.18, 0.8);
         cairo_set_line_width(cr, 0.6);
         cairo_stroke(cr);
       }});
}

}  // namespace assetgen
