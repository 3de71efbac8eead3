#pragma once
// Makes every chunk checksum of a PNG right, so that a fuzzer's mutations of chunk contents
// reach the decoder instead of failing their CRC check first.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

inline uint32_t pngCrc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// Walks the chunks after the 8-byte signature and writes each one's CRC over its type and data;
// stops at the first chunk that runs past the end.
inline void fixPngChecksums(std::vector<uint8_t>& png) {
  auto readBig = [](const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  };
  size_t at = 8;
  while (at + 12 <= png.size()) {
    uint32_t length = readBig(&png[at]);
    if (length > png.size() - at - 12) break;
    uint32_t crc = pngCrc32(&png[at + 4], 4 + size_t{length});
    uint8_t* out = &png[at + 8 + length];
    for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    at += 12 + size_t{length};
  }
}

}  // namespace fuzz
