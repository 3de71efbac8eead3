#pragma once
#include <string>

namespace webassets {

// Encodes a sound file as MP3, for a smaller download. False, with one line on standard error,
// when it could not.
bool compressMusic(const std::string& from, const std::string& to);

}  // namespace webassets
