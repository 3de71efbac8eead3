/*
 * Draws pictures, sheet animations, text and rectangles, each as a box placed by its anchor in
 * content units, with its alpha multiplied by its parent's. Pictures and sheets fetch their
 * texture from the context's cache at each draw. Text owns its texture instead and rebuilds it
 * when the content, the scale or the renderer changes. A sprite stores no current frame but works
 * it out from the engine's clock.
 */
#include "engine/display_types.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/font_cache.h"
#include "engine/render_context.h"
#include "engine/texture_cache.h"

namespace engine {

Image::Image(Engine& engine, std::string file, double w, double h, bool fixedSize)
    : DisplayObject(engine), file_(std::move(file)), w_(w), h_(h), fixedSize_(fixedSize) {}

namespace {

// Clockwise quarter turns (1 to 3) of a transform that turns by a whole number of them without
// a mirror; 0 for any other.
int quarterTurnsOf(const Transform& t) {
  if (t.scaleY() <= 0) return 0;
  double q = t.rotationDeg() / 90.0;
  double whole = std::round(q);
  if (std::fabs(q - whole) > 1e-9) return 0;
  // The remainder keeps its sign in C++, so 4 is added: -90 degrees gives -1, then 3; 450 degrees
  // gives 5, then 1.
  return (static_cast<int>(whole) % 4 + 4) % 4;
}

}  // namespace

void Image::draw(RenderContext& ctx, const Transform& world, double parentAlpha) {
  // An image at its natural size keeps the size of its own file; an "@2x" partner, where there
  // is one, only gives it more pixels.
  const bool hiRes = ctx.letterbox().useHiRes();
  if (int turns = quarterTurnsOf(ctx.device() * world)) {
    // A picture at a quarter turn (a portrait backdrop laid on its side) is drawn from a copy
    // turned once, without turning: same centre, same pixels.
    if (const TextureInfo* info = ctx.textures().getTurned(file_, hiRes, turns)) {
      double cx = -w_ * anchorX + w_ / 2, cy = -h_ * anchorY + h_ / 2;
      // Turning back by the same quarters about the picture's centre cancels the turn on screen.
      // At an odd count the sides swap: a 200 by 100 picture is drawn from its turned copy as a
      // 100 by 200 box.
      Transform unturned =
          world * Transform::make(cx, cy, -90.0 * turns, 1, 1) * Transform::make(-cx, -cy, 0, 1, 1);
      double w = turns % 2 ? h_ : w_, h = turns % 2 ? w_ : h_;
      ctx.drawTexture(info->texture, nullptr, cx - w / 2, cy - h / 2, w, h, unturned,
                      parentAlpha * alpha, tint, blendMode, info->opaque);
    }
    return;
  }
  const TextureInfo* info = ctx.textures().get(file_, hiRes);
  if (!info) return;
  ctx.drawTexture(info->texture, nullptr, -w_ * anchorX, -h_ * anchorY, w_, h_, world,
                  parentAlpha * alpha, tint, blendMode, info->opaque);
}

Sprite::Sprite(Engine& engine, std::shared_ptr<const ImageSheet> sheet, SpriteSequence sequence)
    : DisplayObject(engine), sheet_(std::move(sheet)), sequence_(std::move(sequence)) {}

void Sprite::play() {
  if (playing_) return;
  playing_ = true;
  // The start is set back by the time already played: paused at 400 ms and resumed at 5000, it
  // becomes 4600, so at 5100 the elapsed time is 500.
  startedAt_ = engine().now() - pausedElapsed_;
}

void Sprite::pause() {
  if (!playing_) return;
  pausedElapsed_ = engine().now() - startedAt_;
  playing_ = false;
}

double Sprite::elapsedMs() const { return playing_ ? engine().now() - startedAt_ : pausedElapsed_; }

int Sprite::frame() const {
  int count = std::max(1, sequence_.count);
  // time covers one whole pass: four frames in 400 ms take 100 ms each, so 250 ms is step 2 and
  // the result is start + 2.
  double perFrame = sequence_.time > 0 ? sequence_.time / count : 1000.0 / 30.0;
  // A small epsilon keeps exact frame boundaries from rounding down.
  auto step = static_cast<int64_t>(std::floor(elapsedMs() / perFrame + 1e-9));
  if (step < 0) step = 0;
  int64_t index;
  // With 4 frames and a loopCount of 2, step 8 and later hold the last frame; a loopCount of 0
  // repeats without end.
  if (sequence_.loopCount > 0 && step >= static_cast<int64_t>(count) * sequence_.loopCount)
    index = count - 1;
  else
    index = step % count;
  return sequence_.start + static_cast<int>(index);
}

void Sprite::draw(RenderContext& ctx, const Transform& world, double parentAlpha) {
  // A sheet with an "@2x" partner is drawn from it on dense screens, frame for frame.
  const TextureInfo* info = ctx.textures().get(sheet_->file, ctx.letterbox().useHiRes());
  if (!info || sheet_->frameWidth <= 0) return;
  const int d = info->density, fw = sheet_->frameWidth * d, fh = sheet_->frameHeight * d;
  int cols = std::max(1, info->width / fw);
  // frame() counts from 1, the grid from 0. A 32 by 32 frame at density 2 takes 64 by 64 pixels,
  // so a sheet 256 wide has 4 columns, and frame 6 (f = 5) starts at (64, 64).
  int f = frame() - 1;
  int src[4] = {(f % cols) * fw, (f / cols) * fh, fw, fh};
  double w = sheet_->frameWidth, h = sheet_->frameHeight;
  ctx.drawTexture(info->texture, src, -w * anchorX, -h * anchorY, w, h, world, parentAlpha * alpha,
                  tint, blendMode, info->opaque);
}

Text::Text(Engine& engine, std::string text, std::string font, double size)
    : DisplayObject(engine), text_(std::move(text)), font_(std::move(font)), size_(size) {
  measure();
}

Text::~Text() { releaseTexture(); }

void Text::releaseTexture() {
  // A renderer that was replaced or destroyed took its textures with it.
  if (texture_ && textureRenderer_ && *textureRenderer_)
    SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
  texture_ = nullptr;
  textureRenderer_.reset();
}

void Text::measure() {
  w_ = h_ = 0;
  // Measured without the screen's scale, so the layout box does not depend on it; draw fits the
  // texture into this box. Empty text keeps the font's height with no width.
  TTF_Font* f = engine().fonts().get(font_, static_cast<int>(std::lround(size_)));
  if (!f) return;
  int w = 0, h = 0;
  if (!text_.empty() && TTF_SizeUTF8(f, text_.c_str(), &w, &h) == 0) {
    w_ = w;
    h_ = h;
  } else {
    h_ = TTF_FontHeight(f);
  }
}

double Text::width() const { return w_; }
double Text::height() const { return h_; }

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
  measure();
}

void Text::setFillColor(Color c) {
  color_ = c;
  dirty_ = true;
}

void Text::draw(RenderContext& ctx, const Transform& world, double parentAlpha) {
  if (text_.empty() || w_ <= 0) return;
  // Glyphs are rendered near their size on screen: size 20 at a letterbox scale of 1.5 and an
  // xScale of 2 asks for a font of 60. Scales of parent groups are not counted.
  double scale = ctx.letterbox().scale * std::max(std::fabs(xScale), std::fabs(yScale));
  bool stale = texture_ && !(textureRenderer_ && *textureRenderer_);
  if (dirty_ || stale || !texture_ || std::fabs(scale - textureScale_) > 1e-6) {
    releaseTexture();
    dirty_ = false;
    textureScale_ = scale;
    // If the font or surface fails, texture_ stays null, which makes the next draw try again.
    TTF_Font* f = ctx.fonts().get(font_, static_cast<int>(std::lround(size_ * scale)));
    if (!f) return;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text_.c_str(), white);
    if (!s) return;
    texture_ = SDL_CreateTextureFromSurface(ctx.renderer(), s);
    textureRenderer_ = ctx.textures().rendererToken();
    SDL_FreeSurface(s);
  }
  // The glyphs are rendered white, so their colour comes from this product: 200 tinted by 128
  // gives 100.
  Color c{static_cast<unsigned char>(color_.r * tint.r / 255),
          static_cast<unsigned char>(color_.g * tint.g / 255),
          static_cast<unsigned char>(color_.b * tint.b / 255), color_.a};
  ctx.drawTexture(static_cast<SDL_Texture*>(texture_), nullptr, -w_ * anchorX, -h_ * anchorY, w_,
                  h_, world, parentAlpha * alpha, c, blendMode);
}

void Rect::draw(RenderContext& ctx, const Transform& world, double parentAlpha) {
  double a = parentAlpha * alpha;
  double left = -w_ * anchorX, top = -h_ * anchorY;
  // The fill goes first so that the border lies on top of it.
  if (hasFill) ctx.fillRect(left, top, w_, h_, world, fillColor, a, blendMode);
  if (strokeWidth > 0) ctx.strokeRect(left, top, w_, h_, world, strokeColor, a, strokeWidth);
}

}  // namespace engine
