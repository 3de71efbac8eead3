#include "engine/additive_stretch.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

namespace {

using Tap = StretchScratch::Tap;

// Where an output pixel's centre falls on the small picture.
Tap tapFor(int out, int factor, int lo, int hi) {
  // (out + 0.5) / factor - 0.5 in 1/256 steps, kept within [lo, hi - 1].
  int pos = ((2 * out + 1) * 128) / factor - 128;
  int index = pos >= 0 ? pos >> 8 : -1;
  uint32_t weight = static_cast<uint32_t>(pos - index * 256);
  if (index < lo) return {lo, 0};
  if (index >= hi - 1) return {hi - 1, 0};
  return {index, weight};
}

// Mixes two pixels channel by channel: a * (256 - w) + b * w, in 1/256.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t rb = ((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8;
  uint32_t g = (((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w) >> 8;
  return (rb & 0x00FF00FFu) | ((g & 0x00FF00FFu) << 8);
}

// dst += a * (256 - w) + b * w, in 1/256, byte by byte with saturation.
void mixAdd(uint8_t* dst, const uint8_t* a, const uint8_t* b, uint32_t w, int bytes) {
  const auto wa = static_cast<uint16_t>(256 - w), wb = static_cast<uint16_t>(w);
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i va = _mm_set1_epi16(static_cast<short>(wa)),
                vb = _mm_set1_epi16(static_cast<short>(wb));
  auto half = [&](__m128i x, __m128i y) {  // 8 bytes widened: (x * wa + y * wb) >> 8
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, va), _mm_mullo_epi16(y, vb)), 8);
  };
  for (; i + 16 <= bytes; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    __m128i lo = half(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
    __m128i hi = half(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
    auto* d = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(d, _mm_adds_epu8(_mm_loadu_si128(d), _mm_packus_epi16(lo, hi)));
  }
#endif
  for (; i < bytes; ++i) {
    unsigned v = dst[i] + ((a[i] * wa + b[i] * wb) >> 8);
    dst[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
}

}  // namespace

void addStretched(const AdditiveStretch& s, StretchScratch& scratch) {
  assert(s.factor >= 1 && s.x0 >= 0 && s.y0 >= 0 && s.x1 <= s.fromW && s.y1 <= s.fromH);
  if (s.x1 <= s.x0 || s.y1 <= s.y0) return;
  const int ox0 = s.x0 * s.factor, oy0 = s.y0 * s.factor;
  const int ox1 = std::min(s.x1 * s.factor, s.outW), oy1 = std::min(s.y1 * s.factor, s.outH);
  if (ox1 <= ox0 || oy1 <= oy0) return;
  const int rows = s.y1 - s.y0, span = ox1 - ox0;
  const uint32_t keep = ~(0xFFu << s.alphaShift);  // the channels that add

  // First every row of the box stretched across the output (a factor fewer rows than the
  // output has), then each output row mixed from two of them and added on.
  std::vector<Tap>& taps = scratch.taps;
  taps.resize(static_cast<size_t>(span));
  for (int x = 0; x < span; ++x)
    taps[static_cast<size_t>(x)] = tapFor(ox0 + x, s.factor, s.x0, s.x1);
  scratch.pixels.resize(static_cast<size_t>(rows) * static_cast<size_t>(span));
  scratch.blank.assign(static_cast<size_t>(rows), 1);
  for (int r = 0; r < rows; ++r) {
    const auto* from =
        reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s.from) +
                                          static_cast<std::ptrdiff_t>(s.y0 + r) * s.fromPitch);
    uint32_t* line = scratch.pixels.data() + static_cast<size_t>(r) * static_cast<size_t>(span);
    uint32_t any = 0;
    for (int x = 0; x < span; ++x) {
      const Tap& t = taps[static_cast<size_t>(x)];
      uint32_t l = from[t.index] & keep;
      uint32_t c = t.weight ? mix(l, from[t.index + 1] & keep, t.weight) : l;
      line[x] = c;
      any |= c;
    }
    scratch.blank[static_cast<size_t>(r)] = any == 0;
  }
  auto line = [&](int r) {
    return reinterpret_cast<const uint8_t*>(scratch.pixels.data() +
                                            static_cast<size_t>(r) * static_cast<size_t>(span));
  };
  for (int oy = oy0; oy < oy1; ++oy) {
    Tap ty = tapFor(oy, s.factor, s.y0, s.y1);
    int a = ty.index - s.y0, b = std::min(a + 1, rows - 1);
    if (scratch.blank[static_cast<size_t>(a)] && scratch.blank[static_cast<size_t>(b)]) continue;
    auto* dst = reinterpret_cast<uint8_t*>(s.to) + static_cast<std::ptrdiff_t>(oy) * s.outPitch +
                static_cast<std::ptrdiff_t>(ox0) * 4;
    mixAdd(dst, line(a), line(b), ty.weight, span * 4);
  }
}

}  // namespace engine
