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

void RenderContext::strokeRect(double left, double top, double w, double h,
                               const Transform& world, Color c, double alpha, double lineWidth) {
  if (alpha <= 0 || lineWidth <= 0) return;
  // Four thin filled rectangles centred on the outline.
  double hw = lineWidth / 2;
  fillRect(left - hw, top - hw, w + lineWidth, lineWidth, world, c, alpha, BlendMode::Normal);
  fillRect(left - hw, top + h - hw, w + lineWidth, lineWidth, world, c, alpha, BlendMode::Normal);
  fillRect(left - hw, top + hw, lineWidth, h - lineWidth, world, c, alpha, BlendMode::Normal);
  fillRect(left + w - hw, top + hw, lineWidth, h - lineWidth, world, c, alpha, BlendMode::Normal);
}

void RenderContext::fillRoundedRect(double left, double top, double w, double h, double radius,
                                    Color c) {
  Transform id;
  radius = std::min({radius, w / 2, h / 2});
  fillRect(left + radius, top, w - 2 * radius, h, id, c, 1, BlendMode::Normal);
  fillRect(left, top + radius, radius, h - 2 * radius, id, c, 1, BlendMode::Normal);
  fillRect(left + w - radius, top + radius, radius, h - 2 * radius, id, c, 1, BlendMode::Normal);
  // Quarter discs at the corners, as triangle fans.
  const int kSteps = 10;
  double cxs[4] = {left + radius, left + w - radius, left + w - radius, left + radius};
  double cys[4] = {top + radius, top + radius, top + h - radius, top + h - radius};
  double start[4] = {kPi, 1.5 * kPi, 0, 0.5 * kPi};
  Transform dev = device();
  SDL_Color col{c.r, c.g, c.b, c.a};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (int k = 0; k < 4; ++k) {
    SDL_Vertex v[kSteps + 2];
    double ox, oy;
    dev.apply(cxs[k], cys[k], ox, oy);
    v[0] = {{static_cast<float>(ox), static_cast<float>(oy)}, col, {0, 0}};
    for (int i = 0; i <= kSteps; ++i) {
      double a = start[k] + (kPi / 2) * i / kSteps;
      dev.apply(cxs[k] + radius * std::cos(a), cys[k] + radius * std::sin(a), ox, oy);
      v[i + 1] = {{static_cast<float>(ox), static_cast<float>(oy)}, col, {0, 0}};
    }
    int idx[kSteps * 3];
    for (int i = 0; i < kSteps; ++i) {
      idx[i * 3] = 0;
      idx[i * 3 + 1] = i + 1;
      idx[i * 3 + 2] = i + 2;
    }
    SDL_RenderGeometry(renderer_, nullptr, v, kSteps + 2, idx, kSteps * 3);
  }
}

}  // namespace engine
