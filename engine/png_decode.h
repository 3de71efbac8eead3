#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows from the top, R, G, B, A
};

struct PngDecode {
  std::optional<DecodedPng> image;
  std::string error;  // why there is no image, in the decoder's words
};

// Decodes a whole PNG held in memory to 8-bit RGBA. Nothing is printed: the decoder's errors
// come back in `error` and its warnings are dropped, so a broken image costs the caller exactly
// the one line it writes itself. Check the size in the header first: this allocates what the
// header claims.
PngDecode decodePng(const unsigned char* data, std::size_t size);

// Everything a PNG from outside goes through before it is shown: the header, a side of at most
// `maxSide` pixels (checked before anything is allocated), every chunk whole with its checksum
// right, then the decode. `error` completes "the image ...": "is not a PNG", "is 9000 x 10
// pixels, over 2048 x 2048", "is damaged (checksum wrong in chunk 2)", "does not decode (...)".
PngDecode decodeCheckedPng(const unsigned char* data, std::size_t size, std::uint32_t maxSide);

}  // namespace engine
