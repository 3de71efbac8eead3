/*
 * Paints two 570 x 380 pictures, one explaining the points and controls and one promoting the full
 * edition, and hands each to the job list as a drawing callback. Both lay down a space background
 * first and then stack rocks, ships, panels and text over it, so the order of calls decides what
 * covers what. Positions are in units, while the scale `s` travels alongside for helpers that work
 * in pixels of their own. The rock and ship helpers each render into a separate buffer and then
 * composite it onto the picture.
 */
#include "tools/assetgen/screen_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/bonus_art.h"
#include "tools/assetgen/button_art.h"
#include "tools/assetgen/paint.h"
#include "tools/assetgen/rock_art.h"
#include "tools/assetgen/scene_art.h"
#include "tools/assetgen/ship_art.h"
#include "tools/assetgen/slider_art.h"
#include "tools/assetgen/space.h"
#include "tools/assetgen/title_art.h"

namespace assetgen {

// The rock is rendered in device pixels on a pixmap as large as the canvas, so its centre goes
// through the current matrix while its radius is multiplied by `s` alone. On a canvas scaled by 2,
// with the band offset of the instructions picture in force, (294, 86) becomes pixel (678, 232)
// and radius 14 becomes 28. Any extra scaling on the context would move the rock without resizing
// it. `k` indexes the class table unchecked.
void drawRockIcon(Canvas& c, double s, int k, double x, double y, double r, double turn) {
  const RockClass& rc = kRockClasses[k];
  RockModel model(rc.seed, rc.lumpiness, rc.craters);
  Pixmap p(c.width(), c.height());
  double px = x, py = y;
  cairo_user_to_device(c.cr(), &px, &py);
  renderRock(p, px, py, r * s, model, turn, 3);
  p.paintOnto(c, 0, 0);
}

// Draws the ship upright at twice the output resolution, then turns and shrinks that bitmap, so
// the rotated edges keep their detail. With `s` = 1 the bitmap is 80 pixels across, and a `size`
// of 20 gives a factor of 20 / 40 / 2 = 0.25, which is 20 units. Offsetting the source by half its
// width makes the ship turn about its centre. Positive angles turn clockwise, since y points down.
void drawShipAt(Canvas& c, double s, double x, double y, double size, double angle) {
  int px = static_cast<int>(std::ceil(40 * s * 2));
  Canvas ship(px, px);
  cairo_scale(ship.cr(), 2 * s, 2 * s);
  drawShip(ship, 2 * s);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle * M_PI / 180);
  cairo_scale(cr, size / 40.0 / (2 * s), size / 40.0 / (2 * s));
  cairo_set_source_surface(cr, ship.surface(), -px / 2.0, -px / 2.0);
  cairo_paint(cr);
  cairo_restore(cr);
}

namespace {

// The dark outline is stroked before the fill because a stroke straddles the path: the fill then
// hides its inner half and the letters keep their full weight. At size 14 the stroke is 2.24 wide,
// of which 1.12 shows outside the letter.
void fillText(cairo_t* cr, const TextStyle& st, const std::string& text, double cx, double cy,
              Rgb c, double alpha = 1.0) {
  textPath(cr, st, text, cx, cy);
  setColor(cr, hex(0x000000), 0.6 * alpha);
  cairo_set_line_width(cr, st.size * 0.16);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setColor(cr, c, alpha);
  cairo_fill(cr);
}

// The shaft ends 6 short of the tip and the head is 8 deep, so they overlap by 2 and the blunt
// line end stays inside the head. Going from 74 to 38, the shaft stops at 44 and the head starts
// at 46. Colour and line width are the caller's.
void arrow(cairo_t* cr, double x0, double y, double x1) {
  double dir = x1 > x0 ? 1 : -1;
  cairo_move_to(cr, x0, y);
  cairo_line_to(cr, x1 - dir * 6, y);
  cairo_stroke(cr);
  cairo_move_to(cr, x1, y);
  cairo_line_to(cr, x1 - dir * 8, y - 5);
  cairo_line_to(cr, x1 - dir * 8, y + 5);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// The instructions picture. Content point (x, y) is picture point (x + 45, y + 30);
// the screen puts an energy ball at (400, 60), a meteor at (110, 60), a large rock
// at (240, 80), the play button over (185..285, 210..310) and the home button
// over (280..312, 272..304), so the words go around those places.
void drawInstructions(Canvas& c, double s, const Fonts& fonts) {
  cairo_t* cr = c.cr();
  SpaceLook look{hex(0x0A1030), hex(0x010208), 0.5, 0.45, {}, {}, 0.6};
  look.nebulae.push_back({701, hex(0x4A5CE8), hex(0x141A60), 0.5, 0.55, 200, 0.7, 0.4});
  look.stars.push_back({702, 10, 1.1, 0.8, 2});
  paintSpace(c, s, kScreenW, kScreenH, look);
  cairo_save(cr);
  // Shifted after the background is painted, so the sky fills the letterbox bands too and
  // everything below can use content coordinates.
  cairo_translate(cr, kBandX, kBandY);
  // Dimmed glass panels behind the two halves.
  roundedRect(cr, 8, 4, 464, 150, 14);
  setColor(cr, hex(0x050A20), 0.55);
  cairo_fill_preserve(cr);
  setColor(cr, hex(0x5FB8FF), 0.35);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  roundedRect(cr, 8, 162, 464, 152, 14);
  setColor(cr, hex(0x050A20), 0.55);
  cairo_fill_preserve(cr);
  setColor(cr, hex(0x5FB8FF), 0.35);
  // The 1.2 line width set for the first panel still applies here.
  cairo_stroke(cr);

  TextStyle head{fonts.bold(), 11, 3};
  TextStyle digits{fonts.bold(), 14, 1};
  TextStyle caption{fonts.regular(), 9, 0.9};
  // Points in the narrower face whose zero is a plain zero; the rocks' three values a size
  // smaller, so the row "50 100 1000" keeps about two digits of room between its numbers.
  TextStyle points{fonts.digits(), 16, 0.5};
  TextStyle rockPoints{fonts.digits(), 13.5, 0.5};
  const Rgb gold = hex(0xFFD45A), pale = hex(0xBFE6FF);
  fillText(cr, head, "SHOOT FOR POINTS", 240, 17, pale);
  // Points under each sprite, on one line.
  const double digitsY = 124, captionY = 141;
  fillText(cr, points, "500", 110, digitsY, gold);
  fillText(cr, caption, "METEOR", 110, captionY, pale);
  fillText(cr, points, "1000", 400, digitsY, gold);
  fillText(cr, caption, "ENERGY BALL", 400, captionY, pale);
  // The large rock is the sprite itself; the two smaller sizes are drawn here.
  drawRockIcon(c, s, 1, 294, 86, 14, 0.2);
  drawRockIcon(c, s, 2, 336, 92, 8, 0.6);
  fillText(cr, rockPoints, "20", 240, digitsY, gold);
  fillText(cr, rockPoints, "50", 294, digitsY, gold);
  fillText(cr, rockPoints, "100", 337, digitsY, gold);
  fillText(cr, caption, "ROCKS", 288, captionY, pale);

  fillText(cr, head, "CONTROLS", 240, 176, pale);
  // Left: the slide control, the ship turning either way.
  const double sx = 82, sy = 222;
  // The knob is drawn off centre to show a turn: its middle is at x 106, 24 right of the track's
  // middle at 82, beyond the 15 that the dead zone of 30 reaches to each side.
  drawSliderFrame(c, sx - 50, sy - 20, 100, 40, 30);
  drawSliderKnob(c, sx + 19, sy - 19, 10, 38);
  setColor(cr, gold, 0.95);
  cairo_set_line_width(cr, 2.2);
  arrow(cr, sx - 8, sy + 32, sx - 44);
  arrow(cr, sx + 8, sy + 32, sx + 44);
  drawShipAt(c, s, sx - 62, sy + 34, 20, -40);
  drawShipAt(c, s, sx + 62, sy + 34, 20, 40);
  fillText(cr, caption, "SLIDE LEFT OR RIGHT", sx, sy + 58, pale);
  fillText(cr, digits, "TURN", sx, sy + 76, gold);
  // Right: the two buttons of the game.
  drawButton(c, s, 356, 222, 24, Icon::Thrust, false);
  drawButton(c, s, 430, 222, 24, Icon::Fire, false);
  fillText(cr, digits, "THRUST", 356, 262, gold);
  fillText(cr, digits, "FIRE", 430, 262, gold);
  // Inside the panel's right edge (x 472) and clear of the home button (x 312).
  fillText(cr, caption, "HOLD TO FLY AND SHOOT", 397, 281, pale);
  cairo_restore(cr);
}

// The full-edition promotion: the title, what the full game offers, and the
// ship racing through a field of rocks.
void drawPromotion(Canvas& c, double s, const Fonts& fonts) {
  // The glow and the shots below are placed along the ship's nose direction, (sin, -cos) of the
  // heading. `heading` is in radians, while the ship helper takes the same 35 in degrees, so the
  // two must change together.
  cairo_t* cr = c.cr();
  SpaceLook look{hex(0x1A0E48), hex(0x020108), 0.5, 0.3, {}, {}, 0.45};
  look.nebulae.push_back({801, hex(0xFF5AC8), hex(0x3A1080), 0.55, 0.9, 200, 0.2, 0.6});
  look.nebulae.push_back({802, hex(0x40D8FF), hex(0x10306A), 0.35, 0.6, 120, 2.5, 1.0});
  look.stars.push_back({803, 14, 1.3, 1.0, 6});
  paintSpace(c, s, kScreenW, kScreenH, look);
  paintPlanet(c, s,
              {470, 470, 200, hex(0x0A1A3A), hex(0x3A8AC8), hex(0x7FE0FF), -0.3, -1.0, 804, 8});
  drawRockIcon(c, s, 0, 470, 250, 34, 0.1);
  drawRockIcon(c, s, 1, 520, 175, 17, 0.5);
  drawRockIcon(c, s, 2, 60, 300, 10, 0.3);
  drawRockIcon(c, s, 1, 95, 210, 15, 0.8);
  // The ship, thrusting, with a volley ahead of it.
  const double shipX = 118, shipY = 318, heading = 35 * M_PI / 180;
  // The exhaust light sits 22 behind the ship's centre, close to the tail of a ship 46 long, at
  // about (105, 336). It is painted first so the hull covers its near side.
  radialLight(cr, shipX - std::sin(heading) * 22, shipY + std::cos(heading) * 22, 22, hex(0xFF9A30),
              0.7);
  drawShipAt(c, s, shipX, shipY, 46, 35);
  // Shots are added to the sky as light, at 40, 66 and 92 ahead of the ship's centre. The operator
  // stays set on the context, so it goes back to OVER before the title and the opaque shapes that
  // follow.
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  for (int i = 0; i < 3; ++i) {
    double d = 40 + i * 26;
    double bx = shipX + std::sin(heading) * d, by = shipY - std::cos(heading) * d;
    radialLight(cr, bx, by, 8, hex(0x6FE8FF), 0.9);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  drawTitle(c, s, fonts, kScreenW / 2, 78, 400);
  // "FULL EDITION" ribbon.
  TextStyle ribbon{fonts.bold(), 20, 6};
  // The ribbon is measured from its text, with 22 to spare at each end. Its radius of 17 is half
  // the height of 34, which makes the ends full half circles.
  double rw = textWidth(cr, ribbon, "FULL EDITION") + 44;
  roundedRect(cr, kScreenW / 2 - rw / 2, 118, rw, 34, 17);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 118, 0, 152);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.85, 0.35);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.45, 0.05);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, hex(0xFFF4D0));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  textPath(cr, ribbon, "FULL EDITION", kScreenW / 2, 135);
  setColor(cr, hex(0x4A1A00));
  cairo_fill(cr);
  TextStyle line{fonts.bold(), 14, 3};
  const char* points[] = {"NO ADVERTS", "ENDLESS WAVES", "PURE ARCADE ACTION"};
  double widest = 0;
  for (const char* p : points) widest = std::max(widest, textWidth(cr, line, p));
  // All three lines share one left edge, set by the widest. The shift of 8 makes room for the
  // dots, so dot and text together sit nearly centred: 9.5 beyond half the widest line on the left
  // and 8 on the right.
  double left = kScreenW / 2 - widest / 2 + 8;
  for (int i = 0; i < 3; ++i) {
    double y = 186 + i * 26;
    setColor(cr, hex(0xFFD45A));
    cairo_arc(cr, left - 14, y, 3.5, 0, 2 * M_PI);
    cairo_fill(cr);
    // Text is placed by its centre, so adding half of each line's own width is what aligns the
    // lines on the left.
    textPath(cr, line, points[i], left + textWidth(cr, line, points[i]) / 2, y);
    setColor(cr, hex(0x000000), 0.6);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xE8F6FF));
    cairo_fill(cr);
  }
  // Call to action.
  TextStyle cta{fonts.bold(), 16, 4};
  double cw = textWidth(cr, cta, "TAP TO GET IT") + 50;
  // The glow takes its shape from this white pill. The visible button is then drawn over it with
  // the same rectangle, so both copies must keep the same numbers.
  auto pill = [&](cairo_t* k) {
    roundedRect(k, kScreenW / 2 - cw / 2, 272, cw, 40, 20);
    cairo_set_source_rgb(k, 1, 1, 1);
    cairo_fill(k);
  };
  addGlow(c, s, pill, hex(0x3FE070), 10, 1.0);
  roundedRect(cr, kScreenW / 2 - cw / 2, 272, cw, 40, 20);
  cairo_pattern_t* gg = cairo_pattern_create_linear(0, 272, 0, 312);
  cairo_pattern_add_color_stop_rgb(gg, 0, 0.55, 1.0, 0.6);
  cairo_pattern_add_color_stop_rgb(gg, 1, 0.05, 0.55, 0.2);
  cairo_set_source(cr, gg);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(gg);
  setColor(cr, hex(0xE8FFE8));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  textPath(cr, cta, "TAP TO GET IT", kScreenW / 2, 292);
  setColor(cr, hex(0x003A10), 0.8);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke_preserve(cr);
  setColor(cr, {1, 1, 1});
  cairo_fill(cr);
}

}  // namespace

void addInstructionArt(JobList& jobs, const Fonts& fonts) {
  // The callback keeps a pointer, not a copy, so the fonts must outlive the job.
  const Fonts* f = &fonts;
  jobs.addImage({"images/instruction-3d-dimmed2.png", 570, 380, false, 6,
                 [f](Canvas& c, double s) { drawInstructions(c, s, *f); }});
}

void addPromotionArt(JobList& jobs, const Fonts& fonts) {
  const Fonts* f = &fonts;
  jobs.addImage({"images/buy-splash.png", 570, 380, true, 8,
                 [f](Canvas& c, double s) { drawPromotion(c, s, *f); }});
}

}  // namespace assetgen
