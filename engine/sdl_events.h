#pragma once
#include <functional>

#include "engine/app_state.h"
#include "engine/held_moves.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

class BackendHost;

// SDL's events turned into engine input, for every backend built on SDL's event queue (the
// desktop window and the browser page): keys and the gamepad become device input, the mouse and
// fingers touches in content coordinates, the phone's back key the back action, a
// resized window a new letterbox, closing the window a request to end, and what SDL says about
// the app (focus, minimised, hidden, background) app events. The first game controller plugged
// in is the pad; it may come and go while the app runs.
class SdlEvents {
 public:
  // reportApp: where the app events go (by default to the host); a backend that follows some of
  // them itself leaves those out there.
  SdlEvents(BackendHost& host, SDL_Window* window, SDL_Renderer* renderer,
            std::function<void(AppEvent)> reportApp = {});
  ~SdlEvents();
  SdlEvents(const SdlEvents&) = delete;
  SdlEvents& operator=(const SdlEvents&) = delete;

  void handle(const SDL_Event& event);

  // Reports the pad's left stick where SDL's events left it out. SDL takes the first value it
  // hears of an axis as where that axis rests and sends no event for it; a browser's pad is
  // first heard when its stick first moves, so without this the first push (and its release)
  // would never reach the game. Called once a pass, after the events; nothing without a pad or
  // when the events have told it all.
  void followStick();

  // With moves held, pointer and finger moves wait in `heldMoves()` for the loop to give them
  // (any other event gives them first, so the order of what the player did is kept); without,
  // each goes to the host at once.
  void holdMoves(bool hold) { holdMoves_ = hold; }
  HeldMoves& heldMoves() { return held_; }

 private:
  // Keys, the pad and the app's state; true when the event was one of these.
  bool device(const SDL_Event& event);
  // The pointer and fingers, the window's size, the request to end.
  void pointerAndWindow(const SDL_Event& event);
  void openPad(int deviceIndex);
  void closePad();

  BackendHost& host_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::function<void(AppEvent)> reportApp_;
  bool subsystem_ = false;
  SDL_GameController* pad_ = nullptr;
  int padId_ = -1;  // the joystick instance id of `pad_`
  bool holdMoves_ = false;
  HeldMoves held_;
};

}  // namespace engine
