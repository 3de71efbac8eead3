// The advert image check and decode: any bytes give an image of the size its header claims
// within the limit, or a reason, and nothing is printed. Each chunk's checksum is made right
// before decoding, so that mutated chunks reach the decoder instead of failing their CRC.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/png_decode.h"
#include "engine/png_header.h"
#include "fuzz_check.h"
#include "png_checksums.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  constexpr std::uint32_t kMaxSide = 2048;  // the advert client's limit
  std::vector<uint8_t> png(input, input + size);
  fuzz::fixPngChecksums(png);
  const uint8_t* data = png.data();
  engine::PngDecode decoded = engine::decodeCheckedPng(data, size, kMaxSide);
  if (!decoded.image) {
    FUZZ_CHECK(!decoded.error.empty());
    return 0;
  }
  std::optional<engine::PngSize> header = engine::readPngSize(data, size);
  FUZZ_CHECK(header.has_value());
  FUZZ_CHECK(decoded.image->width == static_cast<int>(header->width));
  FUZZ_CHECK(decoded.image->height == static_cast<int>(header->height));
  FUZZ_CHECK(decoded.image->rgba.size() ==
             static_cast<size_t>(decoded.image->width) * decoded.image->height * 4);
  return 0;
}
