#include "tools/assetgen/button_art.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/paint.h"

namespace assetgen {
namespace {

struct Palette {
  Rgb light, mid, dark, rim, glow;
};

Palette paletteFor(Icon icon, bool pressed) {
  // Pressed buttons turn warm and bright, so a press is seen at once.
  if (pressed) return {hex(0xFFE9A0), hex(0xFF9A1E), hex(0x9A3A00), hex(0xFFF4D0), hex(0xFFA030)};
  switch (icon) {
    case Icon::Exit:
      return {hex(0xFF9A9A), hex(0xD83030), hex(0x5A0808), hex(0xFFD0D0), hex(0xFF4040)};
    case Icon::Fire:
      return {hex(0xFFB0A0), hex(0xE8402A), hex(0x601008), hex(0xFFE0D0), hex(0xFF5030)};
    default:
      return {hex(0x9AE8FF), hex(0x1E8CE8), hex(0x06265A), hex(0xD8F6FF), hex(0x30B0FF)};
  }
}

// Icons are drawn in a unit box [-1, 1] and filled by the caller.
void iconPath(cairo_t* cr, Icon icon) {
  switch (icon) {
    case Icon::Play:
      cairo_move_to(cr, -0.36, -0.55);
      cairo_line_to(cr, 0.6, 0);
      cairo_line_to(cr, -0.36, 0.55);
      cairo_close_path(cr);
      break;
    case Icon::Music: {
      // Two beamed eighth notes.
      cairo_save(cr);
      cairo_translate(cr, -0.38, 0.42);
      cairo_scale(cr, 0.26, 0.2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_save(cr);
      cairo_translate(cr, 0.38, 0.3);
      cairo_scale(cr, 0.26, 0.2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_rectangle(cr, -0.2, -0.55, 0.11, 1.0);
      cairo_rectangle(cr, 0.56, -0.67, 0.11, 1.0);
      cairo_move_to(cr, -0.2, -0.55);
      cairo_line_to(cr, 0.67, -0.72);
      cairo_line_to(cr, 0.67, -0.48);
      cairo_line_to(cr, -0.2, -0.31);
      cairo_close_path(cr);
      break;
    }
    case Icon::Gear: {
      // Eight square teeth around a wheel with a round hole (drawn the other way round, so
      // the winding fill leaves it open).
      constexpr int kTeeth = 8;
      constexpr double kBody = 0.5, kTip = 0.72, kHalfTooth = 0.2, kHalfRoot = 0.3;
      for (int i = 0; i < kTeeth; ++i) {
        const double a = i * 2 * M_PI / kTeeth;
        const double pts[4][2] = {{a - kHalfRoot, kBody},
                                  {a - kHalfTooth, kTip},
                                  {a + kHalfTooth, kTip},
                                  {a + kHalfRoot, kBody}};
        for (int k = 0; k < 4; ++k) {
          const double x = std::sin(pts[k][0]) * pts[k][1], y = -std::cos(pts[k][0]) * pts[k][1];
          if (i == 0 && k == 0)
            cairo_move_to(cr, x, y);
          else
            cairo_line_to(cr, x, y);
        }
      }
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, 0, 0, 0.22, 2 * M_PI, 0);
      cairo_close_path(cr);
      break;
    }
    case Icon::Home:
      cairo_move_to(cr, 0, -0.66);
      cairo_line_to(cr, 0.68, -0.02);
      cairo_line_to(cr, 0.46, -0.02);
      cairo_line_to(cr, 0.46, 0.6);
      cairo_line_to(cr, 0.12, 0.6);
      cairo_line_to(cr, 0.12, 0.2);
      cairo_line_to(cr, -0.12, 0.2);
      cairo_line_to(cr, -0.12, 0.6);
      cairo_line_to(cr, -0.46, 0.6);
      cairo_line_to(cr, -0.46, -0.02);
      cairo_line_to(cr, -0.68, -0.02);
      cairo_close_path(cr);
      break;
    case Icon::Exit:
      // A power symbol: an open ring and a bar through its gap.
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0.06, 0.56, -M_PI / 2 + 0.62, 3 * M_PI / 2 - 0.62);
      cairo_arc_negative(cr, 0, 0.06, 0.34, 3 * M_PI / 2 - 0.75, -M_PI / 2 + 0.75);
      cairo_close_path(cr);
      cairo_rectangle(cr, -0.11, -0.68, 0.22, 0.7);
      break;
    case Icon::Trophy:
      // A cup with two handles on a short stem and a wide base.
      cairo_move_to(cr, -0.46, -0.62);
      cairo_line_to(cr, 0.46, -0.62);
      cairo_curve_to(cr, 0.46, -0.05, 0.24, 0.12, 0.09, 0.16);
      cairo_line_to(cr, 0.09, 0.36);
      cairo_line_to(cr, 0.34, 0.44);
      cairo_line_to(cr, 0.34, 0.62);
      cairo_line_to(cr, -0.34, 0.62);
      cairo_line_to(cr, -0.34, 0.44);
      cairo_line_to(cr, -0.09, 0.36);
      cairo_line_to(cr, -0.09, 0.16);
      cairo_curve_to(cr, -0.24, 0.12, -0.46, -0.05, -0.46, -0.62);
      cairo_close_path(cr);
      for (double side : {-1.0, 1.0}) {
        // A handle: a thick open loop at the rim's side.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, side * 0.44, -0.5);
        cairo_curve_to(cr, side * 0.8, -0.5, side * 0.78, -0.08, side * 0.3, -0.02);
        cairo_line_to(cr, side * 0.3, -0.14);
        cairo_curve_to(cr, side * 0.62, -0.2, side * 0.64, -0.38, side * 0.44, -0.38);
        cairo_close_path(cr);
      }
      break;
    case Icon::Thrust:
      // Double chevron pointing up.
      for (double dy : {-0.42, 0.12}) {
        cairo_move_to(cr, 0, dy - 0.2);
        cairo_line_to(cr, 0.6, dy + 0.38);
        cairo_line_to(cr, 0.36, dy + 0.56);
        cairo_line_to(cr, 0, dy + 0.22);
        cairo_line_to(cr, -0.36, dy + 0.56);
        cairo_line_to(cr, -0.6, dy + 0.38);
        cairo_close_path(cr);
      }
      break;
    case Icon::Fire:
      // Crosshair: a ring, four ticks and a dot.
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 0.5, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, 0, 0, 0.36, 2 * M_PI, 0);
      cairo_rectangle(cr, -0.07, -0.75, 0.14, 0.35);
      cairo_rectangle(cr, -0.07, 0.4, 0.14, 0.35);
      cairo_rectangle(cr, -0.75, -0.07, 0.35, 0.14);
      cairo_rectangle(cr, 0.4, -0.07, 0.35, 0.14);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 0.14, 0, 2 * M_PI);
      break;
  }
}

}  // namespace

void drawButton(Canvas& canvas, double scale, double cx, double cy, double r, Icon icon,
                bool pressed) {
  cairo_t* cr = canvas.cr();
  Palette pal = paletteFor(icon, pressed);
  double br = r * 0.86;  // leave room for the glow
  addGlow(
      canvas, scale,
      [&](cairo_t* c) {
        cairo_arc(c, cx, cy, br, 0, 2 * M_PI);
        cairo_set_source_rgb(c, 1, 1, 1);
        cairo_fill(c);
      },
      pal.glow, r * 0.12, pressed ? 1.3 : 0.9);
  // Body: a dome lit from above; pressed, the light comes from below (pushed in).
  cairo_arc(cr, cx, cy, br, 0, 2 * M_PI);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy + (pressed ? 0.35 : -0.45) * br, br * 0.1,
                                                   cx, cy, br * 1.05);
  cairo_pattern_add_color_stop_rgb(g, 0, pal.light.r, pal.light.g, pal.light.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, pal.mid.r, pal.mid.g, pal.mid.b);
  cairo_pattern_add_color_stop_rgb(g, 1, pal.dark.r, pal.dark.g, pal.dark.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Outer rim and an inner groove.
  cairo_set_line_width(cr, std::max(0.8, br * 0.07));
  setColor(cr, pal.rim, 0.95);
  cairo_arc(cr, cx, cy, br - br * 0.035, 0, 2 * M_PI);
  cairo_stroke(cr);
  const bool small = r < 24;  // small buttons drop the groove and get a bigger icon
  if (!small) {
    cairo_set_line_width(cr, br * 0.03);
    setColor(cr, pal.dark, 0.8);
    cairo_arc(cr, cx, cy, br * 0.82, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
  // Gloss on the upper half (not when pressed).
  if (!pressed) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy - br * 0.42);
    cairo_scale(cr, br * 0.68, br * 0.4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* gl = cairo_pattern_create_linear(0, cy - br * 0.85, 0, cy - br * 0.02);
    cairo_pattern_add_color_stop_rgba(gl, 0, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(gl, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, gl);
    cairo_fill(cr);
    cairo_pattern_destroy(gl);
  }
  // The icon, white with a dark edge; pressed, a touch smaller and lower.
  double is = br * (small ? 0.7 : 0.54) * (pressed ? 0.93 : 1.0);
  cairo_save(cr);
  cairo_translate(cr, cx, cy + (pressed ? br * 0.04 : 0));
  cairo_scale(cr, is, is);
  iconPath(cr, icon);
  cairo_restore(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  setColor(cr, pal.dark, 0.9);
  cairo_set_line_width(cr, small ? 0.9 : br * 0.08);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setColor(cr, pressed ? hex(0xFFFBEA) : hex(0xFFFFFF));
  cairo_fill(cr);
}

void addButtonArt(JobList& jobs) {
  struct Entry {
    const char* up;
    const char* down;
    int size;
    Icon icon;
  };
  const Entry entries[] = {
      {"images/button-up.png", "images/button-down.png", 100, Icon::Play},
      {"images/music-up.png", "images/music-down.png", 32, Icon::Music},
      {"images/gear-up.png", "images/gear-down.png", 32, Icon::Gear},
      {"images/home-button.png", "images/home-button-down.png", 32, Icon::Home},
      {"images/exit-buttons.png", "images/exit-button-down.png", 32, Icon::Exit},
      {"images/trophy-button.png", "images/trophy-button-down.png", 32, Icon::Trophy},
      {"images/interface/buttonA.png", "images/interface/buttonAOver.png", 70, Icon::Thrust},
      {"images/interface/buttonB.png", "images/interface/buttonBOver.png", 70, Icon::Fire},
  };
  for (const Entry& e : entries) {
    for (bool pressed : {false, true}) {
      double half = e.size / 2.0;
      Icon icon = e.icon;
      jobs.addImage({pressed ? e.down : e.up, e.size, e.size, true, e.size * e.size / 4000.0,
                     [half, icon, pressed](Canvas& c, double s) {
                       drawButton(c, s, half, half, half, icon, pressed);
                     }});
    }
  }
}

void addEffectTextures(JobList& jobs) {
  // A soft vertical streak, white so it can be tinted: brightest a quarter of the way up,
  // fading out toward both ends and to both sides. Every streak stands on the same line, so
  // its foot fades in slowly: a short fade there showed as a sharp floor under the aurora.
  jobs.addImage({"fx/textures/texture-5.png", 64, 256, false, 0.3, [](Canvas& c, double) {
                   auto profile = [](double up) {  // up: 0 at the base, 1 at the top
                     double rise = std::clamp(up / 0.3, 0.0, 1.0);
                     return rise * rise * (3 - 2 * rise) * std::pow(1.0 - up, 1.6);
                   };
                   double peak = 0;
                   for (int i = 0; i <= 1000; ++i) peak = std::max(peak, profile(i / 1000.0));
                   Pixmap p(c.width(), c.height());
                   for (int y = 0; y < p.height(); ++y) {
                     double v = profile(1.0 - (y + 0.5) / p.height()) / peak;
                     for (int x = 0; x < p.width(); ++x) {
                       double d = (x + 0.5 - p.width() / 2.0) / (p.width() / 2.0);
                       double h = std::exp(-d * d * 4.5) * (1.0 - d * d);
                       p.at(x, y) = premul({1, 1, 1}, std::clamp(v * h, 0.0, 1.0));
                     }
                   }
                   p.paintOnto(c, 0, 0);
                 }});
}

}  // namespace assetgen
