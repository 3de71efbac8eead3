#pragma once
#include <cstdint>

namespace engine {

// How a copied pixel meets the one under it.
enum class CopyBlend {
  Replace,  // the source's colour (opaque pictures at full opacity)
  Blend,    // over the output by the source's alpha
  Add,      // the source's colour times its alpha added on, saturating
};

// A picture (or part of one) copied onto a larger one at another size, each output pixel taking
// the nearest source pixel, with the colour and opacity multiplied in and blended the way SDL's
// software renderer blends (straight alpha; colour modulated first, then weighted by alpha;
// every product divided by 255 and rounded down). For the scaled copies that drawing sprites on
// the software renderer is made of: SDL hands those to a per-pixel generic blitter, this one
// skips the clear pixels, copies the solid ones and blends only the edges.
//
// Both pictures are 32-bit pixels with 8-bit channels in the same places (the shifts); the
// fourth byte is alpha where the picture has it (fromAlpha, toAlpha) and is ignored (source) or
// written as 0 (output) where it has not. The destination rectangle may
// reach past the output: only its part inside the output is written, each pixel from the source
// pixel it would take in the whole copy. Source pixel of output column i of the copy: about
// srcX + floor((i + 1/2) * srcW / dstW), by SDL's 16.16 steps; rows likewise.
struct ScaledCopy {
  const uint32_t* from = nullptr;  // the whole source picture
  int fromPitch = 0;               // bytes a row
  bool fromAlpha = true;
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // inside the source picture
  uint32_t* to = nullptr;                      // the whole output
  int toPitch = 0;
  int outW = 0, outH = 0;
  bool toAlpha = false;
  int rShift = 16, gShift = 8, bShift = 0, aShift = 24;
  int dstX = 0, dstY = 0, dstW = 0, dstH = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;  // colour and opacity multiplied in
  CopyBlend blend = CopyBlend::Blend;
};

void copyScaled(const ScaledCopy& c);

}  // namespace engine
