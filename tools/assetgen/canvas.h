#pragma once
// A cairo image surface with its drawing context, and a float pixel buffer for
// per-pixel work (noise, shading, blur) that is composited back onto it.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

// Premultiplied colour with alpha, components 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// Straight colour, components 0..1.
struct Rgb {
  double r, g, b;
};

inline Rgba premul(Rgb c, double a) {
  return {static_cast<float>(c.r * a), static_cast<float>(c.g * a), static_cast<float>(c.b * a),
          static_cast<float>(a)};
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb hex(uint32_t rgb);

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

class Pixmap {
 public:
  Pixmap(int width, int height);
  static Pixmap fromSurface(cairo_surface_t* surface);

  int width() const { return width_; }
  int height() const { return height_; }
  Rgba& at(int x, int y) { return px_[static_cast<size_t>(y) * width_ + x]; }
  const Rgba& at(int x, int y) const { return px_[static_cast<size_t>(y) * width_ + x]; }

  // Draws this buffer onto `target` with its top-left corner at pixel (x, y),
  // ignoring the target's transform. `additive` adds light instead of covering.
  void paintOnto(Canvas& target, int x, int y, bool additive = false, double opacity = 1.0) const;
  // Same, onto a cairo context at device pixel (x, y).
  void paintOnto(cairo_t* cr, int x, int y, bool additive = false, double opacity = 1.0) const;
  cairo_surface_t* toSurface() const;  // caller destroys

  // Approximate gaussian blur: three box passes with the given radius in pixels.
  void blur(double radius);
  // Replaces every pixel's colour by `color`, keeping its alpha times `gain`.
  void tint(Rgb color, double gain = 1.0);
  // Fades every pixel toward the image's border: nothing is left on the outermost pixels,
  // and pixels `margin` or more pixels inside are kept whole.
  void fadeBorder(double margin);

 private:
  int width_, height_;
  std::vector<Rgba> px_;
};

}  // namespace assetgen
