#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry.h"

struct SDL_Texture;

namespace engine {

class RenderContext;

// A rectangle in device pixels of the output.
struct DeviceRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// An image made from pixels in memory (a decoded download, say) rather than from a file.
// Drawn at a size in device pixels: it is scaled once on the CPU with filtering, so each
// frame only copies it, and scaled again when the size or the renderer changes.
class PixelImage {
 public:
  // rgba: width * height * 4 bytes, rows from the top, bytes R, G, B, A. A buffer shorter
  // than that draws nothing.
  PixelImage(int width, int height, std::vector<std::uint8_t> rgba);
  ~PixelImage();
  PixelImage(const PixelImage&) = delete;
  PixelImage& operator=(const PixelImage&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Draws the image scaled onto dst.
  void draw(RenderContext& ctx, const DeviceRect& dst);

 private:
  SDL_Texture* textureFor(RenderContext& ctx, int w, int h);
  void release();

  int width_, height_;
  std::vector<std::uint8_t> rgba_;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  std::shared_ptr<const bool> textureRenderer_;  // whether texture_'s renderer still exists
};

}  // namespace engine
