#pragma once
#include <string>

struct SDL_Renderer;

namespace engine {

class BackendHost;

// Draws a frame and writes what the renderer then holds as a PNG, at its output size: for the
// backends whose output is a window or a page's canvas, which can only be read back through
// the renderer. False when there is no renderer or the file cannot be written.
bool saveRenderedFrame(SDL_Renderer* renderer, BackendHost& host, const std::string& pngPath);

}  // namespace engine
