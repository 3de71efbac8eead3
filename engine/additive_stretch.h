#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A small picture added onto a large one, stretched by a whole factor with linear filtering,
// in one pass over the covered pixels: no intermediate picture, nothing cleared.
//
// Both pictures are 32-bit pixels with 8-bit channels where the byte at alphaShift (0, 8, 16
// or 24) is alpha or unused; the other three channels add with saturation, alpha is kept.
// `from` is the whole small picture (fromW x fromH, fromPitch bytes a row); the part of it in
// the columns [x0, x1) and rows [y0, y1) lands on the output's columns [x0 * factor, min(x1 *
// factor, outW)) and the rows likewise. Each output pixel's centre is mapped back onto the
// small picture (centres on centres) and its four nearest pixels are mixed; beyond the box
// the small picture's edge is repeated, so the box should hold a black border.
struct AdditiveStretch {
  const uint32_t* from = nullptr;
  int fromW = 0, fromH = 0, fromPitch = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int factor = 1;
  uint32_t* to = nullptr;
  int outW = 0, outH = 0, outPitch = 0;
  int alphaShift = 24;
};

// Buffers kept between calls, so a frame allocates nothing.
struct StretchScratch {
  struct Tap {
    int index;        // the left (or upper) pixel of the small picture
    uint32_t weight;  // of the next one, in 1/256
  };
  std::vector<uint32_t> pixels;
  std::vector<Tap> taps;
  std::vector<uint8_t> blank;
};

void addStretched(const AdditiveStretch& s, StretchScratch& scratch);

}  // namespace engine
