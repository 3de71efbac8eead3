#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace engine {

// What the app tells the engine at start. The content size, the font files and the names
// shown to the player come from the game; nothing here belongs to one game.
struct EngineOptions {
  bool headless = true;
  std::string assetsDir;
  // The area the game lays itself out in, in content units; the letterbox scales it into
  // the output. An engine given none has a content area of one unit (enough for the clock,
  // physics and touch routing alone).
  double contentWidth = 0, contentHeight = 0;
  // Font names the texts use, each mapped to a font file of the assets folder. The engine's
  // own texts (alerts, image button labels) use "ui-regular" and "ui-bold"; "" is the font of
  // a text that names none. A name that is not mapped is opened as a file of that name.
  std::map<std::string, std::string> fonts;
  // Heads the engine's messages on stderr ("NAME: image not found: ..."); "" is "engine".
  std::string appName;
  // Window mode; a size of 0 is twice the content size.
  std::string windowTitle;
  // Image file of the assets folder that the window shows as its icon; "" for none.
  std::string windowIcon;
  int windowWidth = 0, windowHeight = 0;
  bool fullscreen = false;
  // Headless render target, in device pixels; 0 is the content size.
  int surfaceWidth = 0, surfaceHeight = 0;
  // Its pixel layout (an SDL_PIXELFORMAT_* of 32 bits); 0 is ARGB8888. Benchmarks give it the
  // layout of a window's surface (XRGB8888 on X11) to draw the way the window draws.
  uint32_t surfaceFormat = 0;
  // Wall clock at t = 0 for headless runs, in epoch seconds.
  int64_t clockEpochSeconds = 1767225600;
  // The sound output opens at the player's first gesture (a key pressed, a touch ended, a pad's
  // button pressed) instead of at start-up, as a browser page must: a browser lets a page sound
  // only from such a gesture, so an output opened earlier could not sound before it anyway.
  // Until then the channels stand where they are, as on an output that is not yet let play.
  bool soundAtFirstGesture = false;
  // Keep the requests made of the platform for a reader (tests, traces); off, nothing is kept.
  bool recordCalls = false;
};

}  // namespace engine
