/*
 * Draws an RGBA buffer through a cached texture already scaled to the target size. Each draw asks
 * textureFor, which reuses the texture while the size matches and its renderer lives, and
 * otherwise releases and rebuilds it. A flag shared with the texture cache tells whether that
 * renderer still exists.
 */
#include "engine/pixel_image.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render_context.h"
#include "engine/texture_cache.h"

namespace engine {

PixelImage::PixelImage(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(std::max(1, width)), height_(std::max(1, height)), rgba_(std::move(rgba)) {
  // A short pixel buffer would be read past its end when drawn: draw nothing instead.
  if (rgba_.size() < static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) rgba_.clear();
}

PixelImage::~PixelImage() { release(); }

void PixelImage::release() {
  // A renderer that was replaced or destroyed took its textures with it.
  if (texture_ && textureRenderer_ && *textureRenderer_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureRenderer_.reset();
}

SDL_Texture* PixelImage::textureFor(RenderContext& ctx, int w, int h) {
  bool current = texture_ && textureRenderer_ && *textureRenderer_;
  if (current && textureW_ == w && textureH_ == h) return texture_;
  release();
  if (rgba_.empty() || w <= 0 || h <= 0) return nullptr;
  // This surface borrows rgba_ instead of copying it, so the buffer must stay unchanged until the
  // surface is freed below.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(rgba_.data(), width_, height_, 32,
                                                           width_ * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (source && scaled) {
    if (SDL_SoftStretchLinear(source, nullptr, scaled, nullptr) != 0) {
      // Fallback when the direct stretch fails. With blending off, the blit copies alpha as it is
      // instead of mixing the pixels into the empty target.
      SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
      SDL_BlitScaled(source, nullptr, scaled, nullptr);
    }
    // On failure texture_ stays null, so nothing is drawn and the next draw tries again.
    texture_ = SDL_CreateTextureFromSurface(ctx.renderer(), scaled);
    textureW_ = w;
    textureH_ = h;
    textureRenderer_ = ctx.textures().rendererToken();
  }
  if (scaled) SDL_FreeSurface(scaled);
  if (source) SDL_FreeSurface(source);
  return texture_;
}

void PixelImage::draw(RenderContext& ctx, const DeviceRect& dst) {
  if (!ctx.renderer()) return;
  SDL_Texture* tex = textureFor(ctx, dst.w, dst.h);
  if (!tex) return;
  SDL_Rect rect{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderCopy(ctx.renderer(), tex, nullptr, &rect);
}

}  // namespace engine
