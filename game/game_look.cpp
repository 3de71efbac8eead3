#include "game/game_look.h"

#include "game/content_frame.h"

namespace game {

engine::EngineOptions withGameLook(engine::EngineOptions o) {
  if (o.contentWidth <= 0 || o.contentHeight <= 0) {
    o.contentWidth = kContentWidth;
    o.contentHeight = kContentHeight;
  }
  if (o.fonts.empty()) {
    const char* regular = "fonts/Orbitron-Regular.ttf";
    const char* bold = "fonts/Orbitron-Bold.ttf";
    // The score labels, the countdown and "PLEASE WAIT !" share one face whose zero is plain:
    // the title face slashes its zero, and a score of 0 read like a "no" sign in it.
    const char* spaceAge = "fonts/Oxanium-Bold.ttf";
    o.fonts = {{"space age", spaceAge}, {"ui-regular", regular}, {"ui-bold", bold}, {"", regular}};
  }
  if (o.windowTitle.empty()) o.windowTitle = "The Quarrox Lite";
  if (o.windowIcon.empty()) o.windowIcon = "icons/icon-64.png";
  if (o.appName.empty()) o.appName = "quarrox";
  return o;
}

}  // namespace game
