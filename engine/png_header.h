#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The width and height from a PNG's header (signature, then the IHDR chunk), read without
// decoding anything. Nothing when the bytes do not start like a PNG or a side is zero.
std::optional<PngSize> readPngSize(const unsigned char* data, std::size_t size);

// Walks the chunks of a PNG without decoding: every chunk whole with its checksum right, IHDR
// first, at least one IDAT, and IEND at the end. Nothing when the file is whole, otherwise what
// is wrong. The decoder would otherwise print its own complaints about a damaged file.
std::optional<std::string> findPngDamage(const unsigned char* data, std::size_t size);

}  // namespace engine
