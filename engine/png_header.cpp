/*
 * Reads a PNG's size and checks its chunk structure without decompressing pixels. findPngDamage
 * first relies on readPngSize for the signature and header, then steps from chunk to chunk,
 * testing bounds before it touches a chunk's bytes and the checksum before it trusts the type.
 */
#include "engine/png_header.h"

#include <cstring>

namespace engine {
namespace {

struct CrcTable {
  std::uint32_t entries[256] = {};
  constexpr CrcTable() {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      // Bits are handled lowest first, so the polynomial is in its reversed form and the shift
      // goes right.
      for (int bit = 0; bit < 8; ++bit) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
  }
};
constexpr CrcTable kCrc;

std::uint32_t crc32(const unsigned char* data, std::size_t size) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = kCrc.entries[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// PNG stores numbers with the highest byte first: 0, 0, 1, 0 reads as 256.
std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

}  // namespace

std::optional<PngSize> readPngSize(const unsigned char* data, std::size_t size) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Signature (8), IHDR length (4) and type (4), width (4), height (4).
  constexpr std::size_t kHeaderBytes = 24;
  if (data == nullptr || size < kHeaderBytes) return std::nullopt;
  if (std::memcmp(data, kSignature, sizeof kSignature) != 0) return std::nullopt;
  if (bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
  PngSize png{bigEndian32(data + 16), bigEndian32(data + 20)};
  // Zero or above 2^31 - 1 is not a PNG.
  if (png.width == 0 || png.height == 0 || png.width > 0x7FFFFFFFu || png.height > 0x7FFFFFFFu) {
    return std::nullopt;
  }
  return png;
}

std::optional<std::string> findPngDamage(const unsigned char* data, std::size_t size) {
  if (!readPngSize(data, size)) return "no PNG header";
  // The header check guarantees at least 24 bytes, so starting just past the signature is within
  // the buffer.
  std::size_t at = 8;
  bool sawData = false;
  for (int index = 0;; ++index) {
    // Length, type and checksum take 12 bytes even in an empty chunk. Data that stops before IEND
    // also ends up here, with too few bytes left.
    if (size - at < 12) return "cut off inside a chunk";
    const std::uint32_t length = bigEndian32(data + at);
    const unsigned char* type = data + at + 4;
    // Subtracting from what is left, rather than adding to the offset, keeps a huge length from
    // overflowing the test.
    if (length > 0x7FFFFFFFu || size - at - 12 < length) return "cut off inside a chunk";
    // The checksum covers the type and the data but not the length field, and is stored right
    // after the data.
    if (crc32(type, length + 4) != bigEndian32(type + 4 + length)) {
      // Counting starts at 0 with IHDR, so "chunk 2" is the third one.
      return "checksum wrong in chunk " + std::to_string(index);
    }
    if (index == 0 && std::memcmp(type, "IHDR", 4) != 0) return "IHDR is not first";
    if (std::memcmp(type, "IDAT", 4) == 0) sawData = true;
    // For IHDR with its 13 data bytes this moves from 8 to 33.
    at += 12 + length;
    if (std::memcmp(type, "IEND", 4) == 0) {
      if (!sawData) return "no image data";
      return std::nullopt;
    }
  }
}

}  // namespace engine
