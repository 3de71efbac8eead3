#pragma once

#include <cstddef>
#include <cstdint>

#include "ads/png_decode.h"

namespace ads {

// Checks and decodes the body of an advert image answer: a whole PNG no larger than
// maxSide x maxSide pixels (checked before decoding, since the decoder allocates whatever the
// header claims). The error says what is wrong, as written to standard error.
PngDecode decodeAdvertImage(const unsigned char* data, std::size_t size, std::uint32_t maxSide);

}  // namespace ads
