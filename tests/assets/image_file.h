#pragma once
// Reads a PNG into straight RGBA bytes for the asset checks.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assets_test {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // row by row, 4 bytes a pixel
  bool loaded() const { return width > 0; }
  uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
  const uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * width + x) * 4];
  }
};

inline Image loadImage(const std::string& path) {
  Image img;
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return img;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return img;
  img.width = s->w;
  img.height = s->h;
  img.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    std::copy(row, row + s->w * 4, img.rgba.begin() + static_cast<long>(y) * s->w * 4);
  }
  SDL_FreeSurface(s);
  return img;
}

// Inserts "@2x" before the extension.
inline std::string hiResName(const std::string& path) {
  size_t dot = path.rfind('.');
  return path.substr(0, dot) + "@2x" + path.substr(dot);
}

// Opaque extent of one frame of a sheet: bounding box of pixels with alpha >= `threshold`.
struct Extent {
  int left, top, right, bottom;  // inclusive; right < left when empty
  bool empty() const { return right < left; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

inline Extent frameExtent(const Image& img, int x0, int y0, int w, int h, uint8_t threshold) {
  Extent e{w, h, -1, -1};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (img.alpha(x0 + x, y0 + y) >= threshold) {
        e.left = std::min(e.left, x), e.right = std::max(e.right, x);
        e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
      }
  return e;
}

inline int maxAlpha(const Image& img, int x0, int y0, int w, int h) {
  int m = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m = std::max<int>(m, img.alpha(x0 + x, y0 + y));
  return m;
}

}  // namespace assets_test
