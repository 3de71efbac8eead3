#pragma once
#include <memory>
#include <string>

namespace engine {

// One image file cut into equal frames, numbered from 1 row by row.
struct ImageSheet {
  std::string file;  // as the game names it, e.g. "images/asteroidgrey.png"
  int frameWidth = 0, frameHeight = 0;
  int frameCount = 0;
};

// The one animation that plays a sheet.
struct SpriteSequence {
  std::string name;
  int start = 1;      // first frame shown
  int count = 1;      // frames per pass
  double time = 0;    // ms for one pass, shared equally by its frames
  int loopCount = 0;  // 0: for ever; n: n passes, then rest on the last frame
  std::string loopDirection = "forward";
};

}  // namespace engine
