/*
 * Converts between cairo's packed 8-bit ARGB surfaces and float pixel buffers, and runs the
 * per-pixel filters on those buffers. Pixel values stay premultiplied throughout, so the filters
 * can average or scale all four components alike and toSurface can pack them directly into cairo's
 * format. Painting packs the buffer into a temporary surface, composites that and destroys it,
 * which leaves the pixmap itself unchanged.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Takes 0xRRGGBB and ignores the top byte: 0xFF8000 gives r = 1.0, g = 128/255, about 0.502, and b
// = 0.
Rgb hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot make an image surface");
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

Pixmap::Pixmap(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height) {}

Pixmap Pixmap::fromSurface(cairo_surface_t* surface) {
  // Cairo may still hold pending drawing; the flush completes it before the pixels are read
  // directly.
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  Pixmap p(w, h);
  for (int y = 0; y < h; ++y) {
    // Rows are found through the stride in bytes, because cairo may pad a row beyond its w pixels.
    auto row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t v = row[x];
      p.at(x, y) = {((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f,
                    ((v >> 24) & 0xFF) / 255.0f};
    }
  }
  return p;
}

cairo_surface_t* Pixmap::toSurface() const {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cairo_surface_flush(s);
  int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  auto q = [](float v) {
    // The clamp matters because float components can leave 0..1, and an unclamped value would
    // spill into the neighbouring channel when packed. 0.5 becomes 127.5 and rounds to 128.
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (int y = 0; y < height_; ++y) {
    auto row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      const Rgba& c = at(x, y);
      uint32_t a = q(c.a);
      // Premultiplied: no component may exceed alpha.
      uint32_t r = std::min(q(c.r), a), g = std::min(q(c.g), a), b = std::min(q(c.b), a);
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Tells cairo that the pixels were written behind its back, so it does not go on using stale
  // cached content.
  cairo_surface_mark_dirty(s);
  return s;
}

void Pixmap::paintOnto(cairo_t* cr, int x, int y, bool additive, double opacity) const {
  cairo_surface_t* s = toSurface();
  // The save and restore pair gives the caller back its transform, operator and source. A clip set
  // by the caller still applies to the paint.
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
  cairo_set_source_surface(cr, s, x, y);
  cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

void Pixmap::paintOnto(Canvas& target, int x, int y, bool additive, double opacity) const {
  paintOnto(target.cr(), x, y, additive, opacity);
}

namespace {

// One horizontal box pass over rows (or columns through the index mapping).
void boxPass(std::vector<Rgba>& buf, std::vector<Rgba>& tmp, int n, int lines, int stepAlong,
             int stepAcross, int r) {
  if (r <= 0) return;
  float inv = 1.0f / static_cast<float>(2 * r + 1);
  for (int line = 0; line < lines; ++line) {
    size_t base = static_cast<size_t>(line) * stepAcross;
    float sr = 0, sg = 0, sb = 0, sa = 0;
    auto get = [&](int i) -> const Rgba& {
      // Positions beyond either end count as transparent while the divisor stays 2r + 1, so
      // content touching the edge darkens and fades there.
      static const Rgba zero{};
      if (i < 0 || i >= n) return zero;
      return buf[base + static_cast<size_t>(i) * stepAlong];
    };
    // Sums the window around pixel 0. From then on each step adds the pixel entering and drops the
    // one leaving, so the cost per pixel does not grow with r. With r = 2, moving from pixel 0 to
    // 1 adds pixel 3 and drops pixel -2.
    for (int i = -r; i <= r; ++i) {
      const Rgba& c = get(i);
      sr += c.r, sg += c.g, sb += c.b, sa += c.a;
    }
    for (int i = 0; i < n; ++i) {
      // Results wait in tmp because the sliding sum still has to read the original values behind
      // i.
      tmp[i] = {sr * inv, sg * inv, sb * inv, sa * inv};
      const Rgba& in = get(i + r + 1);
      const Rgba& out = get(i - r);
      sr += in.r - out.r, sg += in.g - out.g, sb += in.b - out.b, sa += in.a - out.a;
    }
    for (int i = 0; i < n; ++i) buf[base + static_cast<size_t>(i) * stepAlong] = tmp[i];
  }
}

}  // namespace

// A radius of 6 gives r = lround(5.4) = 5, an 11-pixel window; even a tiny positive radius gives r
// = 1.
void Pixmap::blur(double radius) {
  if (radius <= 0.0) return;
  // Three box passes of width w approximate a gaussian of sigma ~ radius.
  int r = std::max(1, static_cast<int>(std::lround(radius * 0.9)));
  std::vector<Rgba> tmp(static_cast<size_t>(std::max(width_, height_)));
  for (int pass = 0; pass < 3; ++pass) {
    // Rows first, one pixel apart along the line, then columns with the two steps swapped. The
    // scratch buffer fits the longer side, so it serves both directions.
    boxPass(px_, tmp, width_, height_, 1, width_, r);
    boxPass(px_, tmp, height_, width_, width_, 1, r);
  }
}

void Pixmap::fadeBorder(double margin) {
  margin = std::max(1.0, margin);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Distance in pixels to the nearest edge, 0 on the outermost pixels. With margin 4, a pixel
      // at d = 1 has t = 0.25 and keeps about 0.16 of its value, and d = 2 keeps half.
      int d = std::min(std::min(x, width_ - 1 - x), std::min(y, height_ - 1 - y));
      double t = std::min(1.0, d / margin);
      auto f = static_cast<float>(t * t * (3 - 2 * t));
      Rgba& c = at(x, y);
      c = {c.r * f, c.g * f, c.b * f, c.a * f};
    }
}

void Pixmap::tint(Rgb color, double gain) {
  for (Rgba& c : px_) {
    // Alpha is capped at 1 before premultiplying, so a large gain cannot push the colour past full
    // strength.
    float a = std::min(1.0f, static_cast<float>(c.a * gain));
    c = premul(color, a);
  }
}

}  // namespace assetgen
