#include "tools/assetgen/scene_art.h"

#include <cmath>
#include <utility>

#include "tools/assetgen/paint.h"
#include "tools/assetgen/rng.h"
#include "tools/assetgen/space.h"
#include "tools/assetgen/title_art.h"

namespace assetgen {
namespace {

const double W = kScreenW, H = kScreenH;

// Main menu: blue-violet nebula, a ringless gas giant rising at the lower left.
void drawMenuBackground(Canvas& c, double s) {
  SpaceLook look{hex(0x0B1440), hex(0x01020A), 0.55, 0.35, {}, {}, 0.55};
  look.nebulae.push_back({101, hex(0x8A5CFF), hex(0x1A2A9C), 0.6, 1.2, 190, 0.3, 0.9});
  look.nebulae.push_back({102, hex(0x27D3FF), hex(0x103A80), 0.4, 0.7, 120, 2.0, 0.2});
  look.stars.push_back({103, 14, 1.3, 1.0, 5});
  paintSpace(c, s, W, H, look);
  paintPlanet(c, s, {40, 430, 175, hex(0x2A1A5A), hex(0x8C7CE8), hex(0x7FD8FF), 0.7, -0.7, 104, 7});
}

// Game over: the same sky in embers, a planet eclipsing its sun at the lower right.
void drawGameOverBackground(Canvas& c, double s) {
  SpaceLook look{hex(0x2A0A22), hex(0x030105), 0.5, 0.4, {}, {}, 0.6};
  look.nebulae.push_back({201, hex(0xFF5A3C), hex(0x6A1040), 0.6, 1.1, 180, 1.1, 0.4});
  look.nebulae.push_back({202, hex(0xFFB347), hex(0x5A1030), 0.35, 0.6, 110, 3.0, 1.5});
  look.stars.push_back({203, 12, 1.2, 0.9, 4});
  paintSpace(c, s, W, H, look);
  paintPlanet(c, s,
              {530, 430, 160, hex(0x1A0A10), hex(0x6A3A40), hex(0xFF8A4A), -0.8, -0.55, 204, 5});
}

// Start-up splash: the title over a bright nebula core; the loader spins
// below it at picture point (285, 265).
void drawSplash(Canvas& c, double s, const Fonts& fonts) {
  SpaceLook look{hex(0x12205A), hex(0x010208), 0.5, 0.4, {}, {}, 0.5};
  look.nebulae.push_back({301, hex(0x3FB8FF), hex(0x2A2A9A), 0.6, 1.2, 200, 0.8, 0.3});
  look.nebulae.push_back({302, hex(0xC06CFF), hex(0x301060), 0.4, 0.7, 120, 4.0, 2.0});
  look.stars.push_back({303, 14, 1.3, 1.0, 6});
  paintSpace(c, s, W, H, look);
  radialLight(c.cr(), W / 2, 135, 260, hex(0x4A8CFF), 0.35);
  drawTitle(c, s, fonts, W / 2, 130, 430);
  TextStyle sub{fonts.regular(), 15, 9};
  textPath(c.cr(), sub, "THE QUARROX LITE", W / 2, 192);
  setColor(c.cr(), hex(0xBFE6FF), 0.9);
  cairo_fill(c.cr());
}

// Countdown and please-wait backdrop: a warp tunnel of star streaks around the
// middle, where the numbers stand. Drawn landscape; the file is stored turned
// a quarter clockwise, since the game shows it turned a quarter back.
void drawWarp(Canvas& c, double s) {
  cairo_t* cr = c.cr();
  SpaceLook look{hex(0x0E1E50), hex(0x000107), 0.5, 0.5, {}, {}, 0.4};
  look.nebulae.push_back({401, hex(0x3A7CFF), hex(0x1A1060), 0.45, 0.55, 170, 0.0, 0.0});
  look.stars.push_back({402, 8, 1.0, 0.8, 0});
  paintSpace(c, s, W, H, look);
  Rng rng(403);
  double cx = W / 2, cy = H / 2;
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 260; ++i) {
    double a = rng.range(0, 2 * M_PI);
    double r0 = 60 + std::pow(rng.uniform(), 0.6) * 260;
    double len = r0 * rng.range(0.12, 0.35);
    double x0 = cx + std::cos(a) * r0, y0 = cy + std::sin(a) * r0;
    double x1 = cx + std::cos(a) * (r0 + len), y1 = cy + std::sin(a) * (r0 + len);
    Rgb col = rng.chance(0.3) ? hex(0xB8A0FF) : hex(0x9AD8FF);
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, rng.range(0.25, 0.7));
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 0.5 + r0 / 240.0);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
  }
  // Rings that frame the text, and a dark heart so white text stays readable.
  for (int k = 0; k < 3; ++k) {
    setColor(cr, hex(0x6FC8FF), 0.10 - k * 0.025);
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, cx, cy, 92 + k * 34, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  radialLight(cr, cx, cy, 120, hex(0x000000), 0.55);
}

// Rotates a landscape drawing into a portrait canvas, a quarter turn clockwise.
void drawTurned(Canvas& c, double s, void (*draw)(Canvas&, double)) {
  Canvas land(c.height(), c.width());
  cairo_scale(land.cr(), s, s);
  draw(land, s);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_translate(cr, c.width(), 0);
  cairo_rotate(cr, M_PI / 2);
  cairo_set_source_surface(cr, land.surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// In-game sky, front layer: thin nebula and sparse stars with alpha, so the
// star backdrop behind still shows through the dark parts. It carries the captions of the
// two score labels of the top bar: each small word stands just above its number (centred
// on content x 240 and 380, digits from y 13 to 26), so numbers of any length never reach
// it.
void drawGameSky(Canvas& c, double s, const Fonts& fonts) {
  cairo_t* cr = c.cr();
  setColor(cr, hex(0x02030C), 0.55);
  cairo_paint(cr);
  paintNebula(c, s, {501, hex(0x3D5BD8), hex(0x1A1450), 0.55, 0.8, 220, 0.5, 0.2});
  paintNebula(c, s, {502, hex(0x8A3FB8), hex(0x2A0E40), 0.4, 0.55, 140, 3.0, 1.0});
  drawStarField(cr, W, H, {503, 5, 1.0, 0.8, 2});
  vignette(cr, W, H, 0.45);
  TextStyle caption{fonts.bold(), 9, 1.6};
  for (auto [word, x] : {std::pair{"BEST", 240.0}, std::pair{"SCORE", 380.0}}) {
    textPath(cr, caption, word, kBandX + x, kBandY + 6.5);
    setColor(cr, hex(0x000000), 0.55);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0x9FD8FF), 0.9);
    cairo_fill(cr);
  }
}

// In-game sky, back layer: opaque black with a dense field of small stars.
void drawStarBack(Canvas& c, double) {
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.02);
  cairo_paint(cr);
  drawStarField(cr, 380, 570, {601, 18, 0.9, 0.9, 0});
}

}  // namespace

void addSceneArt(JobList& jobs, const Fonts& fonts) {
  const Fonts* f = &fonts;
  jobs.addImage({"images/background-free.png", 570, 380, true, 6, drawMenuBackground});
  jobs.addImage({"images/gameoverback.png", 570, 380, false, 6, drawGameOverBackground});
  jobs.addImage({"images/splash.png", 570, 380, false, 7,
                 [f](Canvas& c, double s) { drawSplash(c, s, *f); }});
  jobs.addImage({"images/background1.png", 380, 570, true, 4,
                 [](Canvas& c, double s) { drawTurned(c, s, drawWarp); }});
  jobs.addImage({"images/interface/background1.png", 570, 380, true, 5,
                 [f](Canvas& c, double s) { drawGameSky(c, s, *f); }});
  jobs.addImage({"images/interface/starBack_380_570.png", 380, 570, false, 1, drawStarBack});
}

}  // namespace assetgen
