/*
 * Builds shared drawing steps from Cairo paths and gradients and, for blurs and clouds, from pixel
 * buffers. The Cairo helpers follow the context's current transform, while fadeEdges, addGlow and
 * paintNebula work on Pixmaps and composite them back at the canvas origin. textPath relies on
 * textWidth for centring, and stars take their halos from radialLight. roundedRect and textPath
 * only add to the path, so the caller must still fill or stroke it.
 */
#include "tools/assetgen/paint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/rng.h"

namespace assetgen {

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Half the shorter side is the limit, or opposite corners would overlap: a 40 by 10 box with r =
  // 8 gets r = 5 and round ends.
  r = std::min(r, std::min(w, h) / 2);
  // Without a new sub-path, Cairo would join the first arc to a current point left by earlier
  // drawing.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void useFont(cairo_t* cr, const TextStyle& style) {
  cairo_set_font_face(cr, style.face);
  cairo_set_font_size(cr, style.size);
}

double textWidth(cairo_t* cr, const TextStyle& style, std::string_view text) {
  useFont(cr, style);
  double w = 0;
  // Each byte is measured as its own string, so the text must be plain ASCII. Three letters get
  // two tracking gaps, with none after the last to upset centring.
  for (size_t i = 0; i < text.size(); ++i) {
    std::string ch(1, text[i]);
    cairo_text_extents_t e;
    cairo_text_extents(cr, ch.c_str(), &e);
    w += e.x_advance;
    if (i + 1 < text.size()) w += style.tracking;
  }
  return w;
}

void textPath(cairo_t* cr, const TextStyle& style, std::string_view text, double cx, double cy) {
  useFont(cr, style);
  std::string all(text);
  cairo_text_extents_t whole;
  cairo_text_extents(cr, all.c_str(), &whole);
  double x = cx - textWidth(cr, style, text) / 2;
  // y_bearing is negative for ink above the baseline: with -10 and a height of 10 the baseline
  // lands at cy + 5, and the ink spans cy - 5 to cy + 5.
  double baseline = cy - (whole.y_bearing + whole.height / 2);
  for (char c : text) {
    std::string ch(1, c);
    cairo_text_extents_t e;
    cairo_text_extents(cr, ch.c_str(), &e);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, ch.c_str());
    x += e.x_advance + style.tracking;
  }
}

void fadeEdges(Canvas& canvas, double margin) {
  Pixmap p = Pixmap::fromSurface(canvas.surface());
  p.fadeBorder(margin);
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  // Emptying the canvas first matters, since the faded copy would otherwise blend over the
  // full-strength original and leave its edges visible.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  p.paintOnto(canvas, 0, 0);
}

void addGlow(Canvas& target, double scale, const std::function<void(cairo_t*)>& shape, Rgb color,
             double radius, double gain, bool additive) {
  Canvas tmp(target.width(), target.height());
  cairo_matrix_t m;
  cairo_get_matrix(target.cr(), &m);
  // Sharing the target's transform makes the shape land on the same pixels in the scratch canvas,
  // whose blurred copy alone reaches the target.
  cairo_set_matrix(tmp.cr(), &m);
  shape(tmp.cr());
  Pixmap p = Pixmap::fromSurface(tmp.surface());
  p.blur(radius * scale);
  p.tint(color, gain);
  // A glow that reached the border would end there in a hard edge.
  p.fadeBorder(radius * scale);
  p.paintOnto(target, 0, 0, additive);
}

void radialLight(cairo_t* cr, double cx, double cy, double radius, Rgb color, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  // A gaussian-like falloff through a few stops.
  for (int i = 0; i <= 8; ++i) {
    double t = i / 8.0;
    // The factor (1 - t) brings the edge to exactly zero, where the exponential alone would stop
    // at about 0.018 of alpha. Halfway out, about 0.18 of alpha remains.
    double a = alpha * std::exp(-4.0 * t * t) * (1.0 - t);
    cairo_pattern_add_color_stop_rgba(g, t, color.r, color.g, color.b, a);
  }
  cairo_set_source(cr, g);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void drawStarField(cairo_t* cr, double w, double h, const StarFieldStyle& style) {
  Rng rng(style.seed);
  // A 380 x 570 sky with count 18 gets 389 stars. Each star takes five draws from the generator,
  // so changing their number or order rearranges the whole sky, flares included.
  int n = static_cast<int>(style.count * w * h / 10000.0);
  static const Rgb tints[] = {
      {1.0, 1.0, 1.0}, {0.75, 0.85, 1.0}, {1.0, 0.92, 0.8}, {0.8, 0.9, 1.0}, {1.0, 0.85, 0.85}};
  for (int i = 0; i < n; ++i) {
    double x = rng.range(0, w), y = rng.range(0, h);
    // Most stars faint and small, a few bright.
    double m = std::pow(rng.uniform(), 3.0);
    double r = 0.25 + m * style.maxRadius;
    double a = std::min(1.0, (0.25 + 0.75 * std::pow(rng.uniform(), 0.7)) * style.brightness);
    Rgb c = tints[rng.rangeInt(0, 4)];
    // m is a cubed uniform value, so about a third of the stars pass 0.3 and get a halo.
    if (m > 0.3) radialLight(cr, x, y, r * 4.0, c, a * 0.35);
    setColor(cr, c, a);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  for (int i = 0; i < style.flares; ++i) {
    double x = rng.range(0.05 * w, 0.95 * w), y = rng.range(0.05 * h, 0.95 * h);
    double len = rng.range(6.0, 12.0);
    Rgb c = tints[rng.rangeInt(0, 4)];
    radialLight(cr, x, y, len * 0.9, c, 0.55 * style.brightness);
    for (int k = 0; k < 2; ++k) {
      cairo_pattern_t* g = k == 0 ? cairo_pattern_create_linear(x - len, y, x + len, y)
                                  : cairo_pattern_create_linear(x, y - len, x, y + len);
      cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
      cairo_pattern_add_color_stop_rgba(g, 0.5, c.r, c.g, c.b, 0.9 * style.brightness);
      cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
      cairo_set_source(cr, g);
      if (k == 0)
        cairo_rectangle(cr, x - len, y - 0.35, 2 * len, 0.7);
      else
        cairo_rectangle(cr, x - 0.35, y - len, 0.7, 2 * len);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
    setColor(cr, {1, 1, 1}, 1.0);
    cairo_arc(cr, x, y, 1.1, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void paintNebula(Canvas& target, double scale, const NebulaStyle& style) {
  Pixmap light(target.width(), target.height());
  Pixmap dust(target.width(), target.height());
  // Converts pixels to noise units: at featureSize 200 and scale 2, one noise period covers 400
  // pixels, so the clouds keep their layout at every scale.
  double inv = 1.0 / (style.featureSize * scale);
  Rgb hot = mix(style.inner, {1, 1, 1}, 0.55);
  for (int y = 0; y < light.height(); ++y) {
    for (int x = 0; x < light.width(); ++x) {
      double u = (x + 0.5) * inv + style.offsetX, v = (y + 0.5) * inv + style.offsetY;
      // Domain warp gives the clouds their folded, wispy look.
      double wx = fbm2(u + 5.2, v + 1.3, 3, style.seed + 11);
      double wy = fbm2(u - 3.1, v + 7.7, 3, style.seed + 23);
      double n = fbm2(u + 1.6 * wx, v + 1.6 * wy, 6, style.seed, 0.55);
      // Density moves the threshold: at 0.6, gas starts where n exceeds -0.24 and saturates at
      // 0.56. The next line smooths both ends of that range.
      double d = std::clamp((n + 0.6 - (1.0 - style.density) * 0.9) * 1.25, 0.0, 1.0);
      d = d * d * (3 - 2 * d);
      if (d <= 0) continue;
      // Dark dust lanes cut through the gas.
      double lane = fbm2(u * 2.3 + wy, v * 2.3 - wx, 4, style.seed + 57);
      double shade = std::clamp((lane - 0.05) * 2.2, 0.0, 1.0);
      double t = std::clamp(0.5 + 0.9 * wx, 0.0, 1.0);
      Rgb c = mix(style.outer, style.inner, std::clamp(d * 0.8 + 0.4 * t - 0.2, 0.0, 1.0));
      c = mix(c, hot, std::clamp((d - 0.75) * 2.5, 0.0, 1.0) * 0.6);
      // Fine filaments brighten the dense parts.
      double fil = 0.5 + 0.5 * fbm2(u * 4.0 + wx, v * 4.0 + wy, 3, style.seed + 41);
      double a = style.opacity * std::pow(d, 1.2) * (0.45 + 0.8 * fil) * (1.0 - 0.75 * shade);
      light.at(x, y) = premul(c, std::min(1.0, a));
      dust.at(x, y) = premul({0, 0, 0}, 0.45 * shade * d * style.opacity);
    }
  }
  // Dust goes first so that it darkens only what was already there; after the light, it would dim
  // the new gas as well.
  dust.paintOnto(target, 0, 0, false);
  light.paintOnto(target, 0, 0, true);
}

void vignette(cairo_t* cr, double w, double h, double strength) {
  // Half the diagonal puts full strength exactly at the corners. For 570 x 380 that is about 342
  // units, with the inner 120 left clear.
  double r = std::hypot(w, h) / 2;
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, r * 0.35, w / 2, h / 2, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, strength);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

}  // namespace assetgen
