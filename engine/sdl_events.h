#pragma once
// SDL's events turned into engine input: the mouse and fingers become touches in content
// coordinates, Escape and the back key the back action, a resized window a new letterbox,
// closing the window a request to end. Any backend built on SDL's event queue uses it.
union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class BackendHost;

void dispatchSdlEvent(const SDL_Event& e, BackendHost& host, SDL_Window* window,
                      SDL_Renderer* renderer);

}  // namespace engine
