/*
 * Queues the settings buttons in three sizes, each as a normal and a pressed image. One painter
 * serves them all, working from width, height and the pressed flag, so the two looks of a button
 * share the same outline and differ in colour alone.
 */
#include "tools/assetgen/settings_art.h"

#include "tools/assetgen/paint.h"

namespace assetgen {
namespace {

// A rounded plate of deep blue with a light rim; pressed, it turns warm like the round buttons.
void drawPlate(Canvas& c, double w, double h, bool pressed) {
  cairo_t* cr = c.cr();
  // The 1.2 rim is centred on this outline, so it begins 1.4 in from the image edge.
  const double inset = 2.0, radius = h * 0.3;  // the rim stays clear of the border
  roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, inset, 0, h - inset);
  const Rgb top = pressed ? hex(0xFFB040) : hex(0x2A5FA8);
  const Rgb bottom = pressed ? hex(0xB04A00) : hex(0x0C2350);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 0.95);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, 0.95);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, pressed ? hex(0xFFF0C0) : hex(0x9AD8FF), 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

}  // namespace

void addSettingsArt(JobList& jobs) {
  struct Plate {
    const char* up;
    const char* down;
    int width, height;
  };
  const Plate plates[] = {
      {"images/interface/setting-long.png", "images/interface/setting-long-down.png", 170, 26},
      {"images/interface/setting-wide.png", "images/interface/setting-wide-down.png", 64, 26},
      {"images/interface/setting-square.png", "images/interface/setting-square-down.png", 26, 26},
  };
  for (const Plate& p : plates)
    for (bool pressed : {false, true}) {
      const double w = p.width, h = p.height;
      // Size and state are captured by value, so the callback does not depend on the loop
      // variables. The weight follows the area: 170 x 26 gives 0.5525.
      jobs.addImage({pressed ? p.down : p.up, p.width, p.height, true, w * h / 8000.0,
                     [w, h, pressed](Canvas& c, double) { drawPlate(c, w, h, pressed); }});
    }
}

}  // namespace assetgen
