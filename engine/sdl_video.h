#pragma once
#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class BackendHost;

// SDL's video for a backend that draws in a window of its own (the desktop's window, the page's
// canvas): starts SDL's video and events, opens the window, makes its renderer and hands it to
// the texture cache, and ends all of it in the reverse order. Each step that fails leaves one
// line on standard error and no renderer; the backend then has nothing to run.
class SdlVideo {
 public:
  struct WindowRequest {
    std::string title;
    int x = 0, y = 0, width = 1, height = 1;
    std::uint32_t flags = 0;  // SDL_WindowFlags
    // Made for an OpenGL ES 2.0 context from the start, as SDL's GLES2 renderer wants it:
    // otherwise that renderer makes the window over again.
    bool gles2 = false;
  };
  // Makes the window's renderer; nullptr when none could be made.
  using MakeRenderer = SDL_Renderer* (*)(SDL_Window*);
  // An accelerated renderer paced to the display where there is one, else SDL's software one.
  static SDL_Renderer* acceleratedOrSoftware(SDL_Window* window);

  // appName starts the lines on standard error; noRenderer says what could not be done without a
  // renderer ("open a window").
  SdlVideo(BackendHost& host, const std::string& appName, const WindowRequest& request,
           MakeRenderer makeRenderer, const char* noRenderer);
  // The same in two steps: the video and the window now, the renderer with addRenderer (a page
  // does each in a task of its own).
  SdlVideo(BackendHost& host, const std::string& appName, const WindowRequest& request);
  // Once, after the window has been opened (nothing without one).
  void addRenderer(MakeRenderer makeRenderer, const char* noRenderer);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // SDL's video started (the window and the renderer may still be missing).
  bool started() const { return started_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // SDL's software renderer: it draws textures unfiltered (filtered rotation costs it about five
  // times as much), which the texture cache has been told.
  bool software() const { return software_; }
  // The renderer's name ("opengl", "software", ...), empty without one.
  const std::string& rendererName() const { return rendererName_; }

 private:
  BackendHost& host_;
  std::string appName_;
  bool started_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
  std::string rendererName_;
};

}  // namespace engine
