/*
 * Decodes PNG bytes to RGBA with libpng, either directly or behind checks. The checked path reads
 * the header, compares the sides with the limit, walks the chunks and only then decodes, stopping
 * at the first failure.
 */
#include "engine/png_decode.h"

#include <png.h>

#include "engine/png_header.h"
#include "engine/printable_text.h"

namespace engine {

PngDecode decodePng(const unsigned char* data, std::size_t size) {
  // libpng's simplified reader keeps its errors and warnings in the image record instead of
  // printing them, unlike the full reader that SDL_image drives with the default handlers.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, data, size) == 0) {
    return {std::nullopt, image.message};
  }
  // Must be set between the two libpng calls: the first fills in the file's own format, and both
  // PNG_IMAGE_SIZE and the final read go by this one. A 100 x 50 image then needs 20000 bytes.
  image.format = PNG_FORMAT_RGBA;
  DecodedPng out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows; no background or colour map is needed for RGBA
  // output.
  if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
    std::string error = image.message;
    png_image_free(&image);
    return {std::nullopt, error};
  }
  return {std::move(out), {}};
}

PngDecode decodeCheckedPng(const unsigned char* data, std::size_t size, std::uint32_t maxSide) {
  std::optional<PngSize> png = readPngSize(data, size);
  if (!png) return {std::nullopt, "is not a PNG"};
  if (png->width > maxSide || png->height > maxSide) {
    return {std::nullopt, "is " + std::to_string(png->width) + " x " + std::to_string(png->height) +
                              " pixels, over " + std::to_string(maxSide) + " x " +
                              std::to_string(maxSide)};
  }
  if (std::optional<std::string> damage = findPngDamage(data, size))
    return {std::nullopt, "is damaged (" + *damage + ")"};
  PngDecode decoded = decodePng(data, size);
  if (!decoded.image) decoded.error = "does not decode (" + printableText(decoded.error) + ")";
  return decoded;
}

}  // namespace engine
