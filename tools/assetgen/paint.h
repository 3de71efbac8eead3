#pragma once
// Drawing helpers shared by every family of images: shapes, text, glows,
// star fields and nebulae. Shapes and text work in the context's current
// (logical) units; per-pixel helpers take the pixels-per-unit scale.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string_view>

#include "tools/assetgen/canvas.h"

namespace assetgen {

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

struct TextStyle {
  cairo_font_face_t* face;
  double size;
  double tracking = 0.0;  // extra space between letters, in units
};

// Makes `style` the font of `cr` (for measuring glyphs as textPath places them).
void useFont(cairo_t* cr, const TextStyle& style);
// Width of `text` as textPath lays it out.
double textWidth(cairo_t* cr, const TextStyle& style, std::string_view text);
// Adds `text` to the current path with its ink box centred on (cx, cy).
void textPath(cairo_t* cr, const TextStyle& style, std::string_view text, double cx, double cy);

// Draws a blurred copy of whatever `shape` paints (only its alpha counts), in
// `color`, onto `target`. `shape` draws with the target's current transform;
// `radius` is in units of `scale` pixels; `gain` scales the glow's alpha. The glow fades out
// within `radius` of the image's border.
// Fades what is drawn on the canvas toward its border, over `margin` pixels, so that
// nothing of it is cut by the image's edge.
void fadeEdges(Canvas& canvas, double margin);

void addGlow(Canvas& target, double scale, const std::function<void(cairo_t*)>& shape, Rgb color,
             double radius, double gain = 1.0, bool additive = true);

// A soft round light: `color` at `alpha` in the middle, falling to nothing at `radius`.
void radialLight(cairo_t* cr, double cx, double cy, double radius, Rgb color, double alpha);

struct StarFieldStyle {
  uint64_t seed;
  int count;  // stars per 100 x 100 units
  double maxRadius = 1.2;
  double brightness = 1.0;
  int flares = 0;  // bright stars with cross-shaped rays
};
// Scatters stars over a w x h unit area. The layout depends only on the seed,
// so every scale gets the same sky.
void drawStarField(cairo_t* cr, double w, double h, const StarFieldStyle& style);

struct NebulaStyle {
  uint64_t seed;
  Rgb inner, outer;      // colour of the dense and of the thin parts
  double density = 0.6;  // 0..1: how much of the sky it covers
  double opacity = 0.7;
  double featureSize = 160.0;  // units per noise period of the largest clouds
  double offsetX = 0.0, offsetY = 0.0;
};
// Adds a cloud of glowing gas over the whole canvas (additive light).
void paintNebula(Canvas& target, double scale, const NebulaStyle& style);

// Darkens toward the edges: `strength` 0..1 of black at the corners.
void vignette(cairo_t* cr, double w, double h, double strength);

}  // namespace assetgen
