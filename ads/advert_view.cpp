#include "ads/advert_view.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render_context.h"

namespace ads {

namespace {

constexpr double kCloseSize = 32;  // content units
constexpr double kCloseInset = 6;

SDL_Rect toDevice(const engine::Letterbox& lb, const ContentBox& box) {
  double x0, y0, x1, y1;
  lb.toDevice(box.left, box.top, x0, y0);
  lb.toDevice(box.left + box.width, box.top + box.height, x1, y1);
  int l = static_cast<int>(std::lround(x0)), t = static_cast<int>(std::lround(y0));
  return {l, t, static_cast<int>(std::lround(x1)) - l, static_cast<int>(std::lround(y1)) - t};
}

void drawCloseControl(SDL_Renderer* r, const SDL_Rect& box) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 20, 20, 20, 200);
  SDL_RenderFillRect(r, &box);
  SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
  SDL_RenderDrawRect(r, &box);
  int pad = std::max(3, box.w / 4);
  int thick = std::max(1, box.w / 12);
  int x0 = box.x + pad, y0 = box.y + pad, x1 = box.x + box.w - 1 - pad,
      y1 = box.y + box.h - 1 - pad;
  for (int d = -thick / 2; d <= thick / 2; ++d) {
    SDL_RenderDrawLine(r, x0 + d, y0, x1 + d, y1);
    SDL_RenderDrawLine(r, x0 + d, y1, x1 + d, y0);
  }
}

}  // namespace

AdvertView::AdvertView(engine::Engine& eng, int width, int height, std::vector<std::uint8_t> rgba,
                       std::string clickUrl, std::function<void()> onClose)
    : eng_(eng),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      rgba_(std::move(rgba)),
      clickUrl_(std::move(clickUrl)),
      onClose_(std::move(onClose)) {
  // A short pixel buffer would be read past its end when drawn: draw nothing instead.
  if (rgba_.size() < static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) rgba_.clear();
}

AdvertView::~AdvertView() {
  takeDown();
  releaseTexture();
}

void AdvertView::present() {
  if (onScreen_) return;
  onScreen_ = true;
  pressed_ = Pressed::None;
  eng_.addOverlay(this);
}

void AdvertView::takeDown() {
  if (!onScreen_) return;
  onScreen_ = false;
  eng_.removeOverlay(this);
}

ContentBox AdvertView::imageBox() const {
  const engine::Letterbox& lb = eng_.letterbox();
  // The whole output, in content units.
  double outLeft = -lb.offsetX / lb.scale, outTop = -lb.offsetY / lb.scale;
  double outW = lb.outputWidth / lb.scale, outH = lb.outputHeight / lb.scale;
  double s = std::min(outW / width_, outH / height_);
  double w = width_ * s, h = height_ * s;
  return {outLeft + (outW - w) / 2, outTop + (outH - h) / 2, w, h};
}

ContentBox AdvertView::closeBox() const {
  ContentBox img = imageBox();
  return {img.left + img.width - kCloseInset - kCloseSize, img.top + kCloseInset, kCloseSize,
          kCloseSize};
}

void AdvertView::releaseTexture() {
  // A renderer that was replaced or destroyed took its textures with it.
  if (texture_ && textureRenderer_ && *textureRenderer_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureRenderer_.reset();
}

SDL_Texture* AdvertView::textureFor(engine::RenderContext& ctx, int w, int h) {
  bool current = texture_ && textureRenderer_ && *textureRenderer_;
  if (current && textureW_ == w && textureH_ == h) return texture_;
  releaseTexture();
  if (rgba_.empty() || w <= 0 || h <= 0) return nullptr;
  // Scaled once on the CPU with filtering, so the renderer only copies it.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(rgba_.data(), width_, height_, 32,
                                                           width_ * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (source && scaled) {
    if (SDL_SoftStretchLinear(source, nullptr, scaled, nullptr) != 0) {
      SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
      SDL_BlitScaled(source, nullptr, scaled, nullptr);
    }
    texture_ = SDL_CreateTextureFromSurface(ctx.renderer(), scaled);
    textureW_ = w;
    textureH_ = h;
    textureRenderer_ = ctx.textures().rendererToken();
  }
  if (scaled) SDL_FreeSurface(scaled);
  if (source) SDL_FreeSurface(source);
  return texture_;
}

void AdvertView::drawOverlay(engine::RenderContext& ctx) {
  SDL_Renderer* r = ctx.renderer();
  if (!r) return;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderFillRect(r, nullptr);

  SDL_Rect dst = toDevice(ctx.letterbox(), imageBox());
  if (SDL_Texture* tex = textureFor(ctx, dst.w, dst.h)) SDL_RenderCopy(r, tex, nullptr, &dst);
  drawCloseControl(r, toDevice(ctx.letterbox(), closeBox()));
}

bool AdvertView::overlayTouch(const engine::TouchEvent& e) {
  if (!onScreen_) return false;
  switch (e.phase) {
    case engine::TouchPhase::Began:
      pressed_ = closeBox().contains(e.x, e.y)   ? Pressed::Close
                 : imageBox().contains(e.x, e.y) ? Pressed::Advert
                                                 : Pressed::None;
      break;
    case engine::TouchPhase::Ended: {
      Pressed p = pressed_;
      pressed_ = Pressed::None;
      if (p == Pressed::Close && closeBox().contains(e.x, e.y)) {
        close();
      } else if (p == Pressed::Advert && imageBox().contains(e.x, e.y) &&
                 !closeBox().contains(e.x, e.y)) {
        eng_.native().openUrl(clickUrl_);
      }
      break;
    }
    case engine::TouchPhase::Cancelled:
      pressed_ = Pressed::None;
      break;
    case engine::TouchPhase::Moved:
      break;
  }
  return true;  // nothing below the advert sees a touch while it is up
}

bool AdvertView::overlayBack() {
  if (!onScreen_) return false;
  close();
  return true;
}

void AdvertView::close() {
  takeDown();
  eng_.calls().record(eng_.now(), "adsClosed");
  if (onClose_) onClose_();
}

}  // namespace ads
