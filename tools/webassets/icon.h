#pragma once
#include <string>

namespace webassets {

// Draws the home-screen icon, size x size pixels, from the game's own art in the assets folder:
// the ship, nose up, with its flame, on a square of the game's space backdrop. False, with one
// line on standard error, when it could not. A maskable icon keeps the ship and its flame
// within the middle circle that a launcher may cut it to.
bool drawIcon(const std::string& assetsDir, const std::string& pngPath, int size,
              bool maskable = false);

}  // namespace webassets
