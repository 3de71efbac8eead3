#pragma once

#include <string>

namespace adserver {

// Writes a sample house advert into folder: "ads.json" and the picture "full-edition.png"
// (960 x 640, drawn here), promoting the full edition. fontFile may be empty: the picture then
// has no lettering. Refuses to replace an existing "ads.json". False with the reason in error.
bool writeSampleAdvert(const std::string& folder, const std::string& fontFile,
                       const std::string& clickUrl, std::string& error);

}  // namespace adserver
