#pragma once
// A bare engine set up as the game sets up its own: the 480 x 320 content area and the
// game's font files, for the tests of the layers below the game.
#include <string>
#include <utility>

#include "engine/engine_options.h"

namespace test_support {

inline engine::EngineOptions contentOptions(std::string assetsDir = "") {
  engine::EngineOptions o;
  o.headless = true;
  o.assetsDir = std::move(assetsDir);
  o.contentWidth = 480;
  o.contentHeight = 320;
  o.recordCalls = true;  // these tests read what the platform was asked
  const char* regular = "fonts/Orbitron-Regular.ttf";
  const char* bold = "fonts/Orbitron-Bold.ttf";
  o.fonts = {{"space age", "fonts/Oxanium-Bold.ttf"},
             {"ui-regular", regular},
             {"ui-bold", bold},
             {"", regular}};
  return o;
}

}  // namespace test_support
