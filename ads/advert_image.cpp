/*
 * Passes image bytes through a chain of checks (header, side limit, damage, then the decoder
 * itself), where the first to fail writes the error and ends the call.
 */
#include "ads/advert_image.h"

#include <optional>
#include <string>

#include "ads/png_header.h"

namespace ads {

PngDecode decodeAdvertImage(const unsigned char* data, std::size_t size, std::uint32_t maxSide) {
  PngDecode out;
  std::optional<PngSize> header = readPngSize(data, size);
  if (!header) {
    out.error = "the image is not a PNG";
    return out;
  }
  if (header->width > maxSide || header->height > maxSide) {
    out.error = "the image is " + std::to_string(header->width) + " x " +
                std::to_string(header->height) + " pixels, over " + std::to_string(maxSide) +
                " x " + std::to_string(maxSide);
    return out;
  }
  if (std::optional<std::string> damage = findPngDamage(data, size)) {
    out.error = "the image is damaged (" + *damage + ")";
    return out;
  }
  out = decodePng(data, size);
  // The right side reads the decoder's own error before the assignment replaces it, so the reason
  // survives in brackets.
  if (!out.image) out.error = "the image does not decode (" + out.error + ")";
  return out;
}

}  // namespace ads
