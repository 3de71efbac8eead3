#include "engine/render_context.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/display_object.h"

namespace engine {

static Uint8 toByte(double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 255.0)); }

void RenderContext::drawTexture(SDL_Texture* tex, const int* src, double left, double top, double w,
                                double h, const Transform& world, double alpha, Color tint,
                                BlendMode blend) {
  if (!tex || alpha <= 0) return;
  Transform t = device() * world;
  double sx = t.scaleX(), sy = t.scaleY();
  double cx, cy;
  t.apply(left + w / 2, top + h / 2, cx, cy);
  double dw = w * std::fabs(sx), dh = h * std::fabs(sy);
  SDL_FRect dst{static_cast<float>(cx - dw / 2), static_cast<float>(cy - dh / 2),
                static_cast<float>(dw), static_cast<float>(dh)};
  SDL_Rect srcRect;
  if (src) srcRect = {src[0], src[1], src[2], src[3]};
  int flip = SDL_FLIP_NONE;
  if (sy < 0) flip |= SDL_FLIP_VERTICAL;
  SDL_SetTextureAlphaMod(tex, toByte(alpha * tint.a));
  SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
  SDL_SetTextureBlendMode(tex, blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  double angle = t.rotationDeg();
  if (std::fabs(angle) < 1e-9 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, tex, src ? &srcRect : nullptr, &dst);
  else
    SDL_RenderCopyExF(renderer_, tex, src ? &srcRect : nullptr, &dst, angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void RenderContext::fillRect(double left, double top, double w, double h, const Transform& world,
                             Color c, double alpha, BlendMode blend) {
  if (alpha <= 0) return;
  Transform t = device() * world;
  SDL_Color col{c.r, c.g, c.b, toByte(alpha * c.a)};
  double px[4] = {left, left + w, left + w, left};
  double py[4] = {top, top, top + h, top + h};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    double ox, oy;
    t.apply(px[i], py[i], ox, oy);
    v[i].position = {static_cast<float>(ox), static_cast<float>(oy)};
    v[i].color = col;
    v[i].tex_coord = {0, 0};
  }
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetRenderDrawBlendMode(renderer_,
                             blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void RenderContext::strokeRect(double left, double top, double w, double h, const Transform& world,
                               Color c, double alpha, double lineWidth) {
  if (alpha <= 0 || lineWidth <= 0) return;
  // Four thin filled rectangles centred on the outline.
  double hw = lineWidth / 2;
  fillRect(left - hw, top - hw, w + lineWidth, lineWidth, world, c, alpha, BlendMode::Normal);
  fillRect(left - hw, top + h - hw, w + lineWidth, lineWidth, world, c, alpha, BlendMode::Normal);
  fillRect(left - hw, top + hw, lineWidth, h - lineWidth, world, c, alpha, BlendMode::Normal);
  fillRect(left + w - hw, top + hw, lineWidth, h - lineWidth, world, c, alpha, BlendMode::Normal);
}

void RenderContext::paintOutput(Color c) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, nullptr);
}

void RenderContext::fillDevice(const DeviceRect& r, Color c) {
  SDL_Rect rect{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &rect);
}

void RenderContext::outlineDevice(const DeviceRect& r, Color c) {
  SDL_Rect rect{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderDrawRect(renderer_, &rect);
}

void RenderContext::lineDevice(int x0, int y0, int x1, int y1, Color c) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderDrawLine(renderer_, x0, y0, x1, y1);
}

}  // namespace engine
