#include "tools/assetgen/title_art.h"

#include <cmath>

namespace assetgen {

void drawFancyText(Canvas& canvas, double scale, const FancyText& t) {
  cairo_t* cr = canvas.cr();
  auto letters = [&](cairo_t* c) {
    textPath(c, t.style, t.text, t.cx, t.cy);
    if (t.extraPath) t.extraPath(c);
  };
  auto shape = [&](cairo_t* c) {
    letters(c);
    cairo_set_source_rgb(c, 1, 1, 1);
    cairo_fill(c);
  };
  // Wide soft halo, then a tighter brighter one.
  addGlow(canvas, scale, shape, t.glow, t.glowRadius, t.glowGain);
  addGlow(canvas, scale, shape, mix(t.glow, {1, 1, 1}, 0.3), t.glowRadius * 0.35, t.glowGain * 0.8);

  cairo_save(cr);
  letters(cr);
  double x1, y1, x2, y2;
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, t.outline);
  cairo_set_line_width(cr, t.outlineWidth * 2);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y2);
  cairo_pattern_add_color_stop_rgb(g, 0.0, t.top.r, t.top.g, t.top.b);
  cairo_pattern_add_color_stop_rgb(g, 0.48, t.middle.r, t.middle.g, t.middle.b);
  cairo_pattern_add_color_stop_rgb(g, 0.52, mix(t.middle, t.bottom, 0.55).r,
                                   mix(t.middle, t.bottom, 0.55).g,
                                   mix(t.middle, t.bottom, 0.55).b);
  cairo_pattern_add_color_stop_rgb(g, 1.0, t.bottom.r, t.bottom.g, t.bottom.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // A thin light rim along the upper edges: clip to the letters and stroke
  // a copy shifted down, so only the top edges catch it.
  cairo_clip(cr);
  cairo_translate(cr, 0, (y2 - y1) * 0.04);
  letters(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  setColor(cr, {1, 1, 1}, 0.35);
  cairo_set_line_width(cr, t.outlineWidth * 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawTitle(Canvas& canvas, double scale, const Fonts& fonts, double cx, double cy,
               double width) {
  TextStyle style{fonts.bold(), 80, 6};
  // Size the letters to the width asked for.
  style.size *= width / textWidth(canvas.cr(), style, "QUARROX");
  style.tracking = style.size * 0.075;
  style.size *= width / textWidth(canvas.cr(), style, "QUARROX");
  FancyText t{style,
              "QUARROX",
              cx,
              cy,
              hex(0xFFFFFF),
              hex(0x9FE8FF),
              hex(0x1E62D8),
              hex(0x04102C),
              style.size * 0.035,
              hex(0x2FA8FF),
              style.size * 0.2,
              1.1};
  // The font's Q carries its tail as a small hook inside the bowl, which reads as an O at a
  // glance: a bold tail, outlined and lit like the letters, lies across its lower right corner.
  FancyText tail = t;
  tail.text = "";
  tail.glowGain = 0;
  {
    cairo_t* cr = canvas.cr();
    useFont(cr, style);
    cairo_text_extents_t q, all;
    cairo_text_extents(cr, "Q", &q);
    cairo_text_extents(cr, "QUARROX", &all);
    double left = cx - textWidth(cr, style, "QUARROX") / 2 + q.x_bearing;
    double baseline = cy - (all.y_bearing + all.height / 2);
    double top = baseline + q.y_bearing, w = q.width, h = q.height;
    tail.extraPath = [=](cairo_t* c) {
      // A slanted bar, as thick as the letter's strokes, from inside the bowl to past its corner.
      double th = w * 0.17;
      double ax = left + w * 0.56, ay = top + h * 0.56, bx = left + w * 1.04, by = top + h * 1.1;
      double len = std::hypot(bx - ax, by - ay), nx = -(by - ay) / len * th / 2,
             ny = (bx - ax) / len * th / 2;
      cairo_new_sub_path(c);
      cairo_move_to(c, ax - nx, ay - ny);
      cairo_line_to(c, ax + nx, ay + ny);
      cairo_line_to(c, bx + nx, by + ny);
      cairo_line_to(c, bx - nx, by - ny);
      cairo_close_path(c);
    };
  }
  drawFancyText(canvas, scale, t);
  drawFancyText(canvas, scale, tail);
  // A small flare on the upper right of the first letter.
  cairo_t* cr = canvas.cr();
  double fx = cx - width * 0.43, fy = cy - style.size * 0.36;
  radialLight(cr, fx, fy, style.size * 0.35, {0.8, 0.95, 1.0}, 0.8);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  for (int k = 0; k < 2; ++k) {
    double len = style.size * (k == 0 ? 0.7 : 0.35);
    cairo_pattern_t* g = k == 0 ? cairo_pattern_create_linear(fx - len, fy, fx + len, fy)
                                : cairo_pattern_create_linear(fx, fy - len, fx, fy + len);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.7, 0.9, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.7, 0.9, 1, 0);
    cairo_set_source(cr, g);
    double th = style.size * 0.018;
    if (k == 0)
      cairo_rectangle(cr, fx - len, fy - th, 2 * len, 2 * th);
    else
      cairo_rectangle(cr, fx - th, fy - len, 2 * th, 2 * len);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

namespace {

// The halo around a sticker's pill.
void stickerGlow(Canvas& canvas, double scale, double x, double y, double w, double h, double r,
                 Rgb color, double radius) {
  auto pill = [&](cairo_t* c) {
    roundedRect(c, x, y, w, h, r);
    cairo_set_source_rgb(c, 1, 1, 1);
    cairo_fill(c);
  };
  addGlow(canvas, scale, pill, color, radius, 0.9);
}

// A glossy rounded sticker: the pill lit from above (colours top to bottom) with its rim.
void stickerBody(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb middle,
                 Rgb bottom, Rgb rim, double rimWidth) {
  roundedRect(cr, x, y, w, h, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 0.5, middle.r, middle.g, middle.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, rim, 0.95);
  cairo_set_line_width(cr, rimWidth);
  cairo_stroke(cr);
}

// Gloss on the sticker's upper half.
void stickerGloss(cairo_t* cr, double x, double y, double w, double h, double r) {
  roundedRect(cr, x + 3, y + 3, w - 6, h * 0.42, r - 3);
  cairo_pattern_t* gl = cairo_pattern_create_linear(0, y, 0, y + h * 0.45);
  cairo_pattern_add_color_stop_rgba(gl, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(gl, 1, 1, 1, 1, 0.05);
  cairo_set_source(cr, gl);
  cairo_fill(cr);
  cairo_pattern_destroy(gl);
}

// White letters with a dark edge, centred on (cx, cy).
void stickerLabel(cairo_t* cr, const TextStyle& style, const char* text, double cx, double cy,
                  Rgb edge, double edgeWidth) {
  textPath(cr, style, text, cx, cy);
  setColor(cr, edge, 0.9);
  cairo_set_line_width(cr, edgeWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setColor(cr, {1, 1, 1});
  cairo_fill(cr);
}

}  // namespace

void drawLiteBadge(Canvas& canvas, double scale, const Fonts& fonts, double cx, double cy) {
  cairo_t* cr = canvas.cr();
  const double w = 104, h = 44, r = 12;
  double x = cx - w / 2, y = cy - h / 2;
  cairo_save(cr);
  // Tilted a little, like a sticker on the title.
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -6 * M_PI / 180);
  cairo_translate(cr, -cx, -cy);
  stickerGlow(canvas, scale, x, y, w, h, r, hex(0xFF7A1A), 6);
  stickerBody(cr, x, y, w, h, r, {1.0, 0.78, 0.25}, {1.0, 0.45, 0.08}, {0.75, 0.12, 0.05},
              hex(0xFFF1C8), 2.2);
  roundedRect(cr, x + 4, y + 4, w - 8, h - 8, r - 4);
  setColor(cr, hex(0x5A0E00), 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  stickerGloss(cr, x, y, w, h, r);
  stickerLabel(cr, {fonts.bold(), 25, 3}, "LITE", cx, cy + 1, hex(0x5A1400), 3);
  cairo_restore(cr);
}

void drawNewBestBadge(Canvas& canvas, double scale, const Fonts& fonts, double cx, double cy) {
  cairo_t* cr = canvas.cr();
  const double w = 98, h = 22, r = 11;
  double x = cx - w / 2, y = cy - h / 2;
  stickerGlow(canvas, scale, x, y, w, h, r, hex(0x3FE0A0), 4);
  stickerBody(cr, x, y, w, h, r, {0.75, 1.0, 0.7}, {0.15, 0.75, 0.45}, {0.02, 0.35, 0.2},
              hex(0xE8FFF0), 1.6);
  stickerGloss(cr, x, y, w, h, r);
  stickerLabel(cr, {fonts.bold(), 11, 1.6}, "NEW BEST", cx, cy + 0.5, hex(0x033A1C), 2.2);
}

void addTitleArt(JobList& jobs, const Fonts& fonts) {
  const Fonts* f = &fonts;
  jobs.addImage({"images/namebrighter.png", 476, 134, true, 3,
                 [f](Canvas& c, double s) { drawTitle(c, s, *f, 238, 67, 420); }});
  jobs.addImage({"images/lite.png", 122, 66, true, 1,
                 [f](Canvas& c, double s) { drawLiteBadge(c, s, *f, 61, 33); }});
  // The caption is centred at x 240 and must leave room before the badge on its right
  // (its left edge at x 339): 150 units of letters leave about 25.
  // Bright warm letters in a dark rim over a dim glow: they keep at least 4.5:1 against the
  // red backdrop around them.
  jobs.addImage({"images/gameover.png", 176, 46, true, 1, [f](Canvas& c, double s) {
                   TextStyle style{f->bold(), 30, 3};
                   style.size *= 150 / textWidth(c.cr(), style, "GAME OVER");
                   FancyText t{style,
                               "GAME OVER",
                               88,
                               23,
                               hex(0xFFFBE6),
                               hex(0xFFD860),
                               hex(0xFF9A3A),
                               hex(0x1A0300),
                               1.8,
                               hex(0x701008),
                               6,
                               0.8};
                   drawFancyText(c, s, t);
                 }});
  jobs.addImage({"images/newbest.png", 118, 34, true, 1,
                 [f](Canvas& c, double s) { drawNewBestBadge(c, s, *f, 59, 17); }});
}

}  // namespace assetgen
