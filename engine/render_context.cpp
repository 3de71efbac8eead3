/*
 * Turns drawing calls in content units or device pixels into SDL renderer calls, with two
 * shortcuts that write the output surface's pixels directly. A texture is placed through device()
 * * world and, when upright, tried as a direct copy first, then clipped and handed to SDL. Reduced
 * additive drawing runs the caller's function on a second context with a shrunken letterbox, then
 * adds the box recorded by drawTexture onto the output. Both shortcuts return false before writing
 * pixels of their own, so SDL can draw instead, and both flush the renderer's queue first to keep
 * the drawing order.
 */
#include "engine/render_context.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/additive_stretch.h"
#include "engine/display_object.h"
#include "engine/scaled_copy.h"

namespace engine {

// Clamps before the cast, since converting an out-of-range double to Uint8 is undefined. The
// fraction is dropped: 127.5 gives 127.
static Uint8 toByte(double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 255.0)); }

// A new box is inside out (1e30 to -1e30), so the first rectangle added becomes the box and later
// ones only widen it.
void RenderContext::Box::add(float ax0, float ay0, float ax1, float ay1) {
  x0 = std::min(x0, ax0);
  y0 = std::min(y0, ay0);
  x1 = std::max(x1, ax1);
  y1 = std::max(y1, ay1);
}

void RenderContext::drawTexture(SDL_Texture* tex, const int* src, double left, double top, double w,
                                double h, const Transform& world, double alpha, Color tint,
                                BlendMode blend, bool opaque) {
  if (!tex || alpha <= 0) return;
  drewAnything_ = true;
  Transform t = device() * world;
  double sx = t.scaleX(), sy = t.scaleY();
  double cx, cy;
  // SDL turns a copy about the centre of its destination, so the centre goes through the transform
  // and a rectangle of the scaled size is laid around it; the angle is passed on separately.
  t.apply(left + w / 2, top + h / 2, cx, cy);
  double dw = w * std::fabs(sx), dh = h * std::fabs(sy);
  SDL_FRect dst{static_cast<float>(cx - dw / 2), static_cast<float>(cy - dh / 2),
                static_cast<float>(dw), static_cast<float>(dh)};
  SDL_Rect srcRect;
  if (src) srcRect = {src[0], src[1], src[2], src[3]};
  int flip = SDL_FLIP_NONE;
  if (sy < 0) flip |= SDL_FLIP_VERTICAL;
  // alpha 0.5 with tint.a 255 gives 127, so even an opaque texture is blended then; only a result
  // of exactly 255 allows the plain copy below.
  Uint8 alphaMod = toByte(alpha * tint.a);
  SDL_SetTextureAlphaMod(tex, alphaMod);
  SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
  SDL_BlendMode mode = blend == BlendMode::Add                  ? SDL_BLENDMODE_ADD
                       : opaque && alphaMod == SDL_ALPHA_OPAQUE ? SDL_BLENDMODE_NONE
                                                                : SDL_BLENDMODE_BLEND;
  SDL_SetTextureBlendMode(tex, mode);
  double angle = t.rotationDeg();
  if (drawn_) {
    // A box that holds the rectangle at any angle.
    float r = static_cast<float>(std::hypot(dw, dh) / 2);
    bool turned = std::fabs(angle) >= 1e-9;
    float hx = turned ? r : static_cast<float>(dw / 2),
          hy = turned ? r : static_cast<float>(dh / 2);
    drawn_->add(static_cast<float>(cx) - hx, static_cast<float>(cy) - hy,
                static_cast<float>(cx) + hx, static_cast<float>(cy) + hy);
  }
  // Both helpers below work on upright, unmirrored rectangles only; a turned or flipped copy goes
  // to SDL uncut.
  if (std::fabs(angle) < 1e-9 && flip == SDL_FLIP_NONE) {
    if (copyOntoOutput(tex, src ? &srcRect : nullptr, dst, mode, alphaMod, tint)) return;
    // srcRect is both input and result here, which works because clipToOutput copies the source
    // before it writes. It fills srcRect even when src is null, so the copy that follows can pass
    // it in either case.
    if (!clipToOutput(tex, src ? &srcRect : nullptr, dst, srcRect)) return;
    SDL_RenderCopyF(renderer_, tex, &srcRect, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, tex, src ? &srcRect : nullptr, &dst, angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

// Runs through its conditions before it locks anything, so most refusals need no cleanup; after a
// false the caller goes on to clip and draw with SDL.
bool RenderContext::copyOntoOutput(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst,
                                   int blendMode, Uint8 alphaMod, Color tint) {
  SDL_Surface* out = output_;
  // The pixels are written behind the renderer's back, so it must be drawing on the output itself
  // and the surface must have the size the letterbox assumes. The inner context of
  // drawAdditiveReduced has no output_ and stops here.
  if (!out || out->format->BytesPerPixel != 4 || out->w != letterbox_.outputWidth ||
      out->h != letterbox_.outputHeight || SDL_GetRenderTarget(renderer_) != nullptr)
    return false;
  Uint32 format = 0;
  int access = 0, texW = 0, texH = 0;
  SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
  // SDL can lock only streaming textures for access to their pixels, and the Uint32 pointers below
  // need four bytes a pixel. A texture with a scale mode other than nearest is left to SDL.
  if (SDL_QueryTexture(tex, &format, &access, &texW, &texH) != 0 ||
      access != SDL_TEXTUREACCESS_STREAMING || SDL_BYTESPERPIXEL(format) != 4 ||
      SDL_GetTextureScaleMode(tex, &scaleMode) != 0 || scaleMode != SDL_ScaleModeNearest)
    return false;
  // Where the renderer would put it: SDL's software renderer cuts the float rectangle down to
  // whole pixels the same way.
  const SDL_Rect s = src ? *src : SDL_Rect{0, 0, texW, texH};
  const SDL_Rect d{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                   static_cast<int>(dst.h)};
  // Copies at their own size are SDL's fast ones already.
  if ((d.w == s.w && d.h == s.h) || d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0) return false;
  // From here on the source is read through a bare pointer, so its rectangle must lie wholly
  // within the texture.
  if (s.x < 0 || s.y < 0 || s.x + s.w > texW || s.y + s.h > texH) return false;
  // Opaque pictures in the output's own format are stretched by SDL as plain copies.
  if (blendMode == SDL_BLENDMODE_NONE && format == out->format->format) return false;
  Uint32 rMask, gMask, bMask, aMask;
  int bpp = 0;
  // Equal colour masks mean that red, green and blue sit in the same bits on both sides. Alpha may
  // differ, as between ARGB and XRGB; fromAlpha and toAlpha pass that on.
  if (!SDL_PixelFormatEnumToMasks(format, &bpp, &rMask, &gMask, &bMask, &aMask) ||
      rMask != out->format->Rmask || gMask != out->format->Gmask || bMask != out->format->Bmask)
    return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
  SDL_RenderFlush(renderer_);  // what was queued for the output lands before this copy
  // The texture is already locked at this point, so it has to be unlocked before SDL is left to
  // draw it.
  if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) {
    SDL_UnlockTexture(tex);
    return false;
  }
  // Counts the zero bits below the mask: 0x00FF0000 gives 16. The bound ends the loop for an empty
  // mask, as a shift by 32 would be undefined.
  auto shiftOf = [](Uint32 mask) {
    int shift = 0;
    while (shift < 32 && ((mask >> shift) & 1u) == 0) ++shift;
    return shift;
  };
  ScaledCopy c;
  c.from = static_cast<const Uint32*>(pixels);
  c.fromPitch = pitch;
  c.fromAlpha = aMask != 0;
  c.srcX = s.x;
  c.srcY = s.y;
  c.srcW = s.w;
  c.srcH = s.h;
  c.to = static_cast<Uint32*>(out->pixels);
  c.toPitch = out->pitch;
  c.outW = out->w;
  c.outH = out->h;
  c.toAlpha = out->format->Amask != 0;
  c.rShift = shiftOf(rMask);
  c.gShift = shiftOf(gMask);
  c.bShift = shiftOf(bMask);
  // The four byte positions 0, 8, 16 and 24 add up to 48, so red at 16, green at 8 and blue at 0
  // leave 24.
  c.aShift = 48 - c.rShift - c.gShift - c.bShift;  // the byte the other three leave
  // The destination may still hang over the output's edges, as nothing above limits it; copyScaled
  // gets outW and outH along with it.
  c.dstX = d.x;
  c.dstY = d.y;
  c.dstW = d.w;
  c.dstH = d.h;
  c.r = tint.r;
  c.g = tint.g;
  c.b = tint.b;
  c.a = alphaMod;
  c.blend = blendMode == SDL_BLENDMODE_ADD    ? CopyBlend::Add
            : blendMode == SDL_BLENDMODE_NONE ? CopyBlend::Replace
                                              : CopyBlend::Blend;
  copyScaled(c);
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  SDL_UnlockTexture(tex);
  return true;
}

bool RenderContext::clipToOutput(SDL_Texture* tex, const SDL_Rect* src, SDL_FRect& dst,
                                 SDL_Rect& srcOut) const {
  int texW = 0, texH = 0;
  if (SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH) != 0) return false;
  SDL_Rect s = src ? *src : SDL_Rect{0, 0, texW, texH};
  // Set before the early returns, so a copy that needs no cutting still gets its whole source
  // rectangle.
  srcOut = s;
  const float outW = static_cast<float>(letterbox_.outputWidth),
              outH = static_cast<float>(letterbox_.outputHeight);
  // The hundredth of a pixel absorbs float rounding, so that a copy at its own size is not taken
  // for a stretched one.
  const bool scaled = std::fabs(dst.w - static_cast<float>(s.w)) > 0.01f ||
                      std::fabs(dst.h - static_cast<float>(s.h)) > 0.01f;
  const bool inside = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= outW && dst.y + dst.h <= outH;
  // A copy at its own size is cut to the output by SDL at no cost; a stretched one that
  // reaches past the output's edge would cost the software renderer a stretched copy of the
  // whole picture first (a background larger than the screen, say). Only its visible part,
  // to the nearest source pixel, is stretched onto the visible rectangle.
  if (!scaled || inside || dst.w <= 0 || dst.h <= 0) return true;
  // Rounds outwards to keep partly covered edge pixels. Example: a source 200 wide, drawn 400 wide
  // at x = -100 on an output 200 wide, shows from 0 to 200; kx is 0.5, so source columns 50 to 150
  // are used.
  float vx0 = std::max(std::floor(dst.x), 0.0f), vy0 = std::max(std::floor(dst.y), 0.0f);
  float vx1 = std::min(std::ceil(dst.x + dst.w), outW),
        vy1 = std::min(std::ceil(dst.y + dst.h), outH);
  if (vx1 <= vx0 || vy1 <= vy0) return false;  // nothing of it shows
  const float kx = static_cast<float>(s.w) / dst.w, ky = static_cast<float>(s.h) / dst.h;
  auto edge = [](float v, int lo, int hi) {
    return std::clamp(static_cast<int>(std::lround(v)), lo, hi);
  };
  // The start stops at the last source pixel and the end lies at least one beyond the start, so a
  // source of one pixel or more never yields an empty part, however thin the visible strip is.
  int sx0 = edge(static_cast<float>(s.x) + (vx0 - dst.x) * kx, s.x, s.x + s.w - 1);
  int sy0 = edge(static_cast<float>(s.y) + (vy0 - dst.y) * ky, s.y, s.y + s.h - 1);
  int sx1 = edge(static_cast<float>(s.x) + (vx1 - dst.x) * kx, sx0 + 1, s.x + s.w);
  int sy1 = edge(static_cast<float>(s.y) + (vy1 - dst.y) * ky, sy0 + 1, s.y + s.h);
  srcOut = {sx0, sy0, sx1 - sx0, sy1 - sy0};
  dst = {vx0, vy0, vx1 - vx0, vy1 - vy0};
  return true;
}

void RenderContext::drawAdditiveReduced(int divisor,
                                        const std::function<void(RenderContext&)>& draw) {
  const int outW = letterbox_.outputWidth, outH = letterbox_.outputHeight;
  // Rounds up so the small picture covers the output's last pixels: 1366 with divisor 4 gives 342,
  // which spans 1368.
  const int w = (outW + divisor - 1) / divisor, h = (outH + divisor - 1) / divisor;
  SDL_Texture* target = textures_.renderTarget(w, h);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (!target || SDL_SetRenderTarget(renderer_, target) != 0) {
    draw(*this);  // no offscreen target: drawn at full resolution
    return;
  }
  // Opaque black, so additive drawing leaves the sum itself, which then adds onto the output.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // Scale and offsets shrink together, so what would land at device x 100 lands at 25 with divisor
  // 4, and the callback can draw in content units as usual.
  Letterbox reduced = letterbox_;
  reduced.scale /= divisor;
  reduced.offsetX /= divisor;
  reduced.offsetY /= divisor;
  reduced.outputWidth = w;
  reduced.outputHeight = h;
  // Made without an output surface, so its texture copies go through SDL into the target and not
  // straight onto the screen's pixels.
  RenderContext inner(renderer_, textures_, fonts_, reduced);
  Box box;
  inner.drawn_ = &box;
  draw(inner);
  // Only the part that was drawn on, widened by a pixel for the filter's reach.
  int x0 = std::max(0, static_cast<int>(std::floor(box.x0)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor(box.y0)) - 1);
  int x1 = std::min(w, static_cast<int>(std::ceil(box.x1)) + 1);
  int y1 = std::min(h, static_cast<int>(std::ceil(box.y1)) + 1);
  // Nothing was recorded, or it lies wholly off the target: only the previous render target has to
  // be put back.
  if (box.empty() || x1 <= x0 || y1 <= y0) {
    SDL_SetRenderTarget(renderer_, previous);
    return;
  }
  // The direct path writes to the output, so it is open only when no other target was set before.
  // On success it leaves the renderer on the output, which is what previous stood for; on failure
  // the target may or may not have been switched, and the next call settles it.
  if (!previous && addOntoOutput(w, h, x0, y0, x1, y1, divisor)) {
    drewAnything_ = true;
    return;
  }
  SDL_SetRenderTarget(renderer_, previous);
  SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
  // The box goes back to output pixels: a right edge of 342 with divisor 4 becomes 1368 and is cut
  // to 1366 at the output's edge.
  float dx0 = static_cast<float>(x0 * divisor), dy0 = static_cast<float>(y0 * divisor);
  SDL_FRect dst{dx0, dy0,
                std::min(static_cast<float>(x1 * divisor), static_cast<float>(outW)) - dx0,
                std::min(static_cast<float>(y1 * divisor), static_cast<float>(outH)) - dy0};
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_ADD);
  // SDL keeps these modulation values with the texture between draws, so they are set to neutral
  // here.
  SDL_SetTextureAlphaMod(target, 255);
  SDL_SetTextureColorMod(target, 255, 255, 255);
  SDL_RenderCopyF(renderer_, target, &src, &dst);
  drewAnything_ = true;
}

bool RenderContext::addOntoOutput(int w, int h, int x0, int y0, int x1, int y1, int divisor) {
  SDL_Surface* out = output_;
  if (!out || out->format->BytesPerPixel != 4) return false;
  // Three 8-bit channels; the fourth byte (alpha or unused) is kept as it is.
  const SDL_PixelFormat* f = out->format;
  Uint32 colour = f->Rmask | f->Gmask | f->Bmask;
  int alphaShift = -1;
  // Finds the byte that no colour mask touches: with red at 16, green at 8 and blue at 0 that is
  // 24. It stays -1 when colour bits reach into all four bytes.
  for (int shift = 0; shift < 32; shift += 8)
    if ((colour & (0xFFu << shift)) == 0) alphaShift = shift;
  auto byteMask = [](Uint32 m) {
    return m == 0xFFu || m == 0xFF00u || m == 0xFF0000u || m == 0xFF000000u;
  };
  // Each channel must fill exactly one byte; a ten-bit channel, for one, is refused.
  if (alphaShift < 0 || !byteMask(f->Rmask) || !byteMask(f->Gmask) || !byteMask(f->Bmask))
    return false;
  if (out->w != letterbox_.outputWidth || out->h != letterbox_.outputHeight) return false;
  // The small picture in the output's own layout (the target is still the one drawn into).
  StretchScratch& scratch = textures_.stretchScratch();
  std::vector<Uint32>& small = textures_.reducedPixels();
  small.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  // SDL reads from the current render target, so this has to come before the switch to the output.
  // Rows are packed without padding, hence a pitch of w * 4.
  if (SDL_RenderReadPixels(renderer_, nullptr, f->format, small.data(), w * 4) != 0) return false;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderFlush(renderer_);  // what was queued for the output lands before we add onto it
  if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
  AdditiveStretch s;
  s.from = small.data();
  s.fromW = w;
  s.fromH = h;
  s.fromPitch = w * 4;
  // The box stays in the small picture's pixels, while outW and outH count output pixels; factor
  // links the two.
  s.x0 = x0;
  s.y0 = y0;
  s.x1 = x1;
  s.y1 = y1;
  s.factor = divisor;
  s.to = static_cast<Uint32*>(out->pixels);
  s.outW = out->w;
  s.outH = out->h;
  s.outPitch = out->pitch;
  s.alphaShift = alphaShift;
  addStretched(s, scratch);
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  return true;
}

void RenderContext::fillRect(double left, double top, double w, double h, const Transform& world,
                             Color c, double alpha, BlendMode blend) {
  if (alpha <= 0) return;
  drewAnything_ = true;
  Transform t = device() * world;
  SDL_Color col{c.r, c.g, c.b, toByte(alpha * c.a)};
  double px[4] = {left, left + w, left + w, left};
  double py[4] = {top, top, top + h, top + h};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    double ox, oy;
    // Each corner is transformed by itself, so a turned or skewed rectangle keeps its true shape.
    t.apply(px[i], py[i], ox, oy);
    v[i].position = {static_cast<float>(ox), static_cast<float>(oy)};
    v[i].color = col;
    v[i].tex_coord = {0, 0};
  }
  // The corners run around the rectangle, so the two triangles share the diagonal from 0 to 2 and
  // do not overlap; an overlap would show with a translucent colour.
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  // Geometry without a texture takes the renderer's draw blend mode, while its colour comes from
  // the vertices.
  SDL_SetRenderDrawBlendMode(renderer_,
                             blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void RenderContext::strokeRect(double left, double top, double w, double h, const Transform& world,
                               Color c, double alpha, double lineWidth) {
  if (alpha <= 0 || lineWidth <= 0) return;
  // Four thin filled rectangles centred on the outline.
  double hw = lineWidth / 2;
  // The top and bottom bars take in the corners and the side bars fit between them, so a
  // translucent line is not blended twice there. For a 100 by 50 rectangle at 0, 0 with lineWidth
  // 4, the top bar covers y -2 to 2, the sides 2 to 48 and the bottom 48 to 52.
  fillRect(left - hw, top - hw, w + lineWidth, lineWidth, world, c, alpha, BlendMode::Normal);
  fillRect(left - hw, top + h - hw, w + lineWidth, lineWidth, world, c, alpha, BlendMode::Normal);
  fillRect(left - hw, top + hw, lineWidth, h - lineWidth, world, c, alpha, BlendMode::Normal);
  fillRect(left + w - hw, top + hw, lineWidth, h - lineWidth, world, c, alpha, BlendMode::Normal);
}

void RenderContext::paintOutput(Color c) {
  // Blend mode and draw colour are renderer state left over from earlier calls, so both are set
  // before the fill. With blending off, c.a is stored and not mixed in.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, nullptr);
}

// Like the other device-pixel methods, this skips device() and leaves drewAnything_ alone; a
// caller that wants it set has markDrawn().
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
  // SDL draws the outline inside the rectangle: at x 10 with width 5, the right edge is on pixel
  // 14.
  SDL_RenderDrawRect(renderer_, &rect);
}

void RenderContext::lineDevice(int x0, int y0, int x1, int y1, Color c) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  // Both end points are drawn, so x1 and y1 name the last pixel, not one past it.
  SDL_RenderDrawLine(renderer_, x0, y0, x1, y1);
}

}  // namespace engine
