#include "engine/scaled_copy.h"

#include <algorithm>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// The parts of one copy that stay the same for every pixel.
struct Channels {
  int shift[3];
  uint32_t mod[3];
  int aShift;
  bool fromAlpha, toAlpha;
  uint32_t alphaMod;
  bool plain;  // colour and opacity unchanged
};

inline uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 255u; }

// One output pixel d under source pixel s.
inline uint32_t blendPixel(const Channels& k, uint32_t s, uint32_t d) {
  uint32_t sa = k.fromAlpha ? channel(s, k.aShift) : 255u;
  if (k.alphaMod != 255) sa = sa * k.alphaMod / 255;
  if (sa == 0) return d;
  uint32_t out = 0;
  if (sa == 255 && k.plain) {
    for (int i = 0; i < 3; ++i) out |= channel(s, k.shift[i]) << k.shift[i];
    return k.toAlpha ? out | (255u << k.aShift) : out;
  }
  for (int i = 0; i < 3; ++i) {
    uint32_t c = channel(s, k.shift[i]);
    if (k.mod[i] != 255) c = c * k.mod[i] / 255;
    if (sa < 255) c = c * sa / 255;
    out |= (c + (255 - sa) * channel(d, k.shift[i]) / 255) << k.shift[i];
  }
  if (k.toAlpha) out |= (sa + (255 - sa) * channel(d, k.aShift) / 255) << k.aShift;
  return out;
}

inline uint32_t addPixel(const Channels& k, uint32_t s, uint32_t d) {
  uint32_t sa = k.fromAlpha ? channel(s, k.aShift) : 255u;
  if (k.alphaMod != 255) sa = sa * k.alphaMod / 255;
  if (sa == 0) return d;
  uint32_t out = k.toAlpha ? d & (255u << k.aShift) : 0;
  for (int i = 0; i < 3; ++i) {
    uint32_t c = channel(s, k.shift[i]);
    if (k.mod[i] != 255) c = c * k.mod[i] / 255;
    if (sa < 255) c = c * sa / 255;
    out |= std::min(255u, c + channel(d, k.shift[i])) << k.shift[i];
  }
  return out;
}

inline uint32_t replacePixel(const Channels& k, uint32_t s) {
  uint32_t sa = k.fromAlpha ? channel(s, k.aShift) : 255u;
  if (k.alphaMod != 255) sa = sa * k.alphaMod / 255;
  uint32_t out = 0;
  for (int i = 0; i < 3; ++i) {
    uint32_t c = channel(s, k.shift[i]);
    if (k.mod[i] != 255) c = c * k.mod[i] / 255;
    out |= c << k.shift[i];
  }
  return k.toAlpha ? out | (sa << k.aShift) : out;
}

// floor(v / 255) for v up to 255 * 255, in each of the two 16-bit lanes at once.
inline uint32_t div255Lanes(uint32_t v) {
  return ((v + 0x00010001u + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}
inline uint32_t div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// Blending in the layout of the window's surface (red, green, blue from bit 16 down, the fourth
// byte on top): red and blue are worked on side by side. Same results as blendPixel.
template <bool kFromAlpha, bool kToAlpha, bool kPlainColour>
inline uint32_t blendPixelArgb(const Channels& k, uint32_t s, uint32_t d) {
  uint32_t sa = kFromAlpha ? s >> 24 : 255u;
  if (k.alphaMod != 255) sa = div255(sa * k.alphaMod);
  if (sa == 0) return d;
  uint32_t rb = s & 0x00FF00FFu, g = (s >> 8) & 255u;
  if constexpr (!kPlainColour) {
    rb = (div255(((rb >> 16) & 255u) * k.mod[0]) << 16) | div255((rb & 255u) * k.mod[2]);
    g = div255(g * k.mod[1]);
  }
  if (sa == 255) {
    const uint32_t out = rb | (g << 8);
    return kToAlpha ? out | 0xFF000000u : out;
  }
  const uint32_t ia = 255 - sa;
  rb = div255Lanes(rb * sa) + div255Lanes((d & 0x00FF00FFu) * ia);
  g = div255(g * sa) + div255(((d >> 8) & 255u) * ia);
  uint32_t out = rb | (g << 8);
  if constexpr (kToAlpha) out |= (sa + div255((d >> 24) * ia)) << 24;
  return out;
}

// SDL's 16.16 steps through the source from the middle of the first step, counted from the
// copy's own first pixel: the source row that output row y takes its pixels from, the output
// row, and the step at output column x (its source column is the step >> 16).
struct SourceSteps {
  const ScaledCopy& c;
  const uint32_t incX, incY;
  explicit SourceSteps(const ScaledCopy& copy)
      : c(copy),
        incX((static_cast<uint32_t>(copy.srcW) << 16) / static_cast<uint32_t>(copy.dstW)),
        incY((static_cast<uint32_t>(copy.srcH) << 16) / static_cast<uint32_t>(copy.dstH)) {}
  const uint32_t* sourceRow(int y) const {
    const uint32_t sy = (static_cast<uint32_t>(y - c.dstY) * incY + incY / 2) >> 16;
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(c.from) +
                                             static_cast<std::ptrdiff_t>(c.srcY + sy) *
                                                 c.fromPitch) +
           c.srcX;
  }
  uint32_t* outputRow(int y) const {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(c.to) +
                                       static_cast<std::ptrdiff_t>(y) * c.toPitch);
  }
  uint32_t stepAt(int x) const { return static_cast<uint32_t>(x - c.dstX) * incX + incX / 2; }
};

// The rows [y0, y1) and columns [x0, x1) of the output, each pixel through px(source, output).
template <typename Pixel>
void copyRows(const ScaledCopy& c, int x0, int x1, int y0, int y1, Pixel px) {
  const SourceSteps steps(c);
  for (int y = y0; y < y1; ++y) {
    const uint32_t* srcRow = steps.sourceRow(y);
    uint32_t* dstRow = steps.outputRow(y);
    uint32_t pos = steps.stepAt(x0);
    for (int x = x0; x < x1; ++x, pos += steps.incX) dstRow[x] = px(srcRow[pos >> 16], dstRow[x]);
  }
}

#if defined(__SSE2__)
// floor(v / 255) in each 16-bit lane, for v up to 255 * 255.
inline __m128i div255x8(__m128i v) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)),
                        8);
}

// The numbers of blendPixelArgb for two pixels at once, a channel to a 16-bit lane. Every step
// is taken for every pixel: at alpha 255 or 0 the products give back what the shortcuts give.
struct WideBlend {
  __m128i colourMod;  // blue, green, red, 255, twice
  __m128i alphaMod;
  __m128i colourLanes;
  __m128i alphaOne;  // 255 in the alpha lanes

  explicit WideBlend(const Channels& k)
      : colourMod(_mm_setr_epi16(static_cast<short>(k.mod[2]), static_cast<short>(k.mod[1]),
                                 static_cast<short>(k.mod[0]), 255, static_cast<short>(k.mod[2]),
                                 static_cast<short>(k.mod[1]), static_cast<short>(k.mod[0]), 255)),
        alphaMod(_mm_set1_epi16(static_cast<short>(k.alphaMod))),
        colourLanes(_mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0)),
        alphaOne(_mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255)) {}

  __m128i two(__m128i s, __m128i d) const {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    a = div255x8(_mm_mullo_epi16(a, alphaMod));
    __m128i c = _mm_or_si128(_mm_and_si128(s, colourLanes), alphaOne);
    c = div255x8(_mm_mullo_epi16(c, colourMod));
    c = div255x8(_mm_mullo_epi16(c, a));
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(c, div255x8(_mm_mullo_epi16(d, ia)));
  }
};
#endif

template <bool kFromAlpha, bool kToAlpha, bool kPlainColour>
void blendArgb(const ScaledCopy& c, const Channels& k, int x0, int x1, int y0, int y1) {
#if defined(__SSE2__)
  if constexpr (kFromAlpha) {
    // Four pixels at a time: four clear ones are passed over, four solid ones copied, the
    // rest blended side by side.
    const SourceSteps steps(c);
    const uint32_t incX = steps.incX;
    const WideBlend wide(k);
    const bool solidCopies = kPlainColour && k.alphaMod == 255;
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi32(kToAlpha ? -1 : 0x00FFFFFF);
    for (int y = y0; y < y1; ++y) {
      const uint32_t* srcRow = steps.sourceRow(y);
      uint32_t* dstRow = steps.outputRow(y);
      uint32_t pos = steps.stepAt(x0);
      int x = x0;
      for (; x + 4 <= x1; x += 4) {
        const uint32_t p0 = srcRow[pos >> 16], p1 = srcRow[(pos + incX) >> 16],
                       p2 = srcRow[(pos + 2 * incX) >> 16], p3 = srcRow[(pos + 3 * incX) >> 16];
        pos += 4 * incX;
        if (((p0 | p1 | p2 | p3) >> 24) == 0) continue;
        const __m128i sp = _mm_setr_epi32(static_cast<int>(p0), static_cast<int>(p1),
                                          static_cast<int>(p2), static_cast<int>(p3));
        auto* at = reinterpret_cast<__m128i*>(dstRow + x);
        if (solidCopies && ((p0 & p1 & p2 & p3) >> 24) == 255) {
          _mm_storeu_si128(at, _mm_and_si128(sp, keep));
          continue;
        }
        const __m128i dp = _mm_loadu_si128(at);
        const __m128i lo = wide.two(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
        const __m128i hi = wide.two(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
        _mm_storeu_si128(at, _mm_and_si128(_mm_packus_epi16(lo, hi), keep));
      }
      for (; x < x1; ++x, pos += incX)
        dstRow[x] =
            blendPixelArgb<kFromAlpha, kToAlpha, kPlainColour>(k, srcRow[pos >> 16], dstRow[x]);
    }
    return;
  }
#endif
  copyRows(c, x0, x1, y0, y1, [&k](uint32_t s, uint32_t d) {
    return blendPixelArgb<kFromAlpha, kToAlpha, kPlainColour>(k, s, d);
  });
}

template <CopyBlend kBlend>
void copyRowsGeneric(const ScaledCopy& c, const Channels& k, int x0, int x1, int y0, int y1) {
  copyRows(c, x0, x1, y0, y1, [&k](uint32_t s, uint32_t d) {
    if constexpr (kBlend == CopyBlend::Blend)
      return blendPixel(k, s, d);
    else if constexpr (kBlend == CopyBlend::Add)
      return addPixel(k, s, d);
    else
      return replacePixel(k, s);
  });
}

}  // namespace

void copyScaled(const ScaledCopy& c) {
  if (!c.from || !c.to || c.srcW <= 0 || c.srcH <= 0 || c.dstW <= 0 || c.dstH <= 0) return;
  const int x0 = std::max(c.dstX, 0), y0 = std::max(c.dstY, 0);
  const int x1 = std::min(c.dstX + c.dstW, c.outW), y1 = std::min(c.dstY + c.dstH, c.outH);
  if (x1 <= x0 || y1 <= y0) return;
  Channels k{{c.rShift, c.gShift, c.bShift},
             {c.r, c.g, c.b},
             c.aShift,
             c.fromAlpha,
             c.toAlpha,
             c.a,
             c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255};
  const bool argb = c.rShift == 16 && c.gShift == 8 && c.bShift == 0 && c.aShift == 24;
  const bool plainColour = c.r == 255 && c.g == 255 && c.b == 255;
  if (argb && c.blend == CopyBlend::Blend) {
    // The sprites of a window on the software renderer: a picture with alpha onto the
    // window's surface, mostly at its own colours.
    if (c.fromAlpha && !c.toAlpha && plainColour)
      return blendArgb<true, false, true>(c, k, x0, x1, y0, y1);
    if (c.fromAlpha && !c.toAlpha) return blendArgb<true, false, false>(c, k, x0, x1, y0, y1);
    if (c.fromAlpha && c.toAlpha) return blendArgb<true, true, false>(c, k, x0, x1, y0, y1);
  }
  switch (c.blend) {
    case CopyBlend::Blend:
      copyRowsGeneric<CopyBlend::Blend>(c, k, x0, x1, y0, y1);
      break;
    case CopyBlend::Add:
      copyRowsGeneric<CopyBlend::Add>(c, k, x0, x1, y0, y1);
      break;
    case CopyBlend::Replace:
      copyRowsGeneric<CopyBlend::Replace>(c, k, x0, x1, y0, y1);
      break;
  }
}

}  // namespace engine
