#pragma once
#include <string>

namespace webassets {

// Encodes a sound file as MP3, for a smaller download. False, with one line on standard error,
// when it could not.
bool compressMusic(const std::string& from, const std::string& to);

// Encodes a sound effect as MP3 like the music, about a tenth of its WAV, and checks that it
// decodes to exactly as many frames as it had (so a looping effect stays seamless). Where it
// would not, the effect is written as 16-bit PCM WAV instead. False, with one line on standard
// error, when it could not be written at all.
bool compressEffect(const std::string& from, const std::string& to);

}  // namespace webassets
