#include "engine/sdl_events.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/backend.h"
#include "engine/device_input.h"

namespace engine {

namespace {

// A stick axis as the game takes it, -1 (left, up) to 1 (right, down), from an event or from
// reading the pad.
double stickValue(Sint16 raw) { return raw / 32767.0; }

// Keys go by their place on the keyboard (the scancode), so every binding sits under the same
// finger on every layout; a key without a name never reaches the game.
std::optional<Key> keyOf(const SDL_Keysym& k) {
  const auto key = static_cast<Key>(k.scancode);
  if (*keyName(key) == '\0') return std::nullopt;
  return key;
}

std::optional<PadButton> buttonOf(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpDown;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::RightStick;
    default:
      return std::nullopt;
  }
}

std::optional<AppEvent> windowEventOf(Uint8 e) {
  switch (e) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return AppEvent::FocusLost;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return AppEvent::FocusGained;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      return AppEvent::Hidden;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      return AppEvent::Shown;
    default:
      return std::nullopt;
  }
}

// Whether the event is something the player did (or the app went through) that the game
// answers: not a move, a typed character, a repeat of a held key or a redraw of the window.
bool actsOnGame(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_KEYUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_QUIT:
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      return true;
    case SDL_KEYDOWN:
      return !e.key.repeat;
    case SDL_WINDOWEVENT:
      return windowEventOf(e.window.event).has_value();
    default:
      return false;
  }
}

}  // namespace

SdlEvents::SdlEvents(BackendHost& host, SDL_Window* window, SDL_Renderer* renderer,
                     std::function<void(AppEvent)> reportApp)
    : host_(host), window_(window), renderer_(renderer), reportApp_(std::move(reportApp)) {
  if (!reportApp_) reportApp_ = [&host](AppEvent e) { host.reportApp(e); };
  // Pads already plugged in arrive as "added" events on the first poll.
  subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlEvents::~SdlEvents() {
  closePad();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlEvents::openPad(int deviceIndex) {
  if (pad_) return;  // one pad plays; a second one waits until the first goes
  pad_ = SDL_GameControllerOpen(deviceIndex);
  if (!pad_) return;
  padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
  SDL_GameController* pad = pad_;
  host_.devices().rumbleMotor = [pad](double strength, int ms) {
    auto level = static_cast<Uint16>(std::clamp(strength, 0.0, 1.0) * 0xFFFF);
    return SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(ms)) == 0;
  };
  host_.devices().padConnected(true);
}

void SdlEvents::closePad() {
  if (!pad_) return;
  host_.devices().padConnected(false);
  host_.devices().rumbleMotor = nullptr;
  SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  padId_ = -1;
}

bool SdlEvents::device(const SDL_Event& e) {
  DeviceInput& devices = host_.devices();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.repeat) return true;
      if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
        if (down) host_.toggleFullscreen();
        return true;
      }
      auto key = keyOf(e.key.keysym);
      if (!key) return false;
      devices.key(*key, down);
      return true;
    }
    case SDL_TEXTINPUT:
      devices.typed(e.text.text);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The left button is a finger (see pointerAndWindow); the right one a button of its own, so
      // that one hand can steer or thrust while the other fires.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_RIGHT) return false;
      devices.key(Key::MouseRight, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      openPad(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (e.cdevice.which == padId_) {
        closePad();
        // Another pad still plugged in takes over.
        for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
          if (SDL_IsGameController(i)) openPad(i);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.which != padId_) return true;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        devices.padAxis(stickValue(e.caxis.value));
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        devices.padAxisY(stickValue(e.caxis.value));
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        devices.padButton(PadButton::RightTrigger, e.caxis.value > 16384);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
        devices.padButton(PadButton::LeftTrigger, e.caxis.value > 16384);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.which != padId_) return true;
      if (auto b = buttonOf(e.cbutton.button))
        devices.padButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_WINDOWEVENT:
      if (auto app = windowEventOf(e.window.event)) {
        reportApp_(*app);
        return true;
      }
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      reportApp_(AppEvent::Background);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      reportApp_(AppEvent::Foreground);
      return true;
    default:
      return false;
  }
}

void SdlEvents::followStick() {
  if (!pad_) return;
  DeviceInput& devices = host_.devices();
  auto at = [this](SDL_GameControllerAxis axis) {
    // As the devices keep it: -32768 comes as a little past -1 in an event.
    return std::clamp(stickValue(SDL_GameControllerGetAxis(pad_, axis)), -1.0, 1.0);
  };
  const double x = at(SDL_CONTROLLER_AXIS_LEFTX), y = at(SDL_CONTROLLER_AXIS_LEFTY);
  if (x != devices.padAxisValue()) devices.padAxis(x);
  if (y != devices.padAxisYValue()) devices.padAxisY(y);
}

void SdlEvents::handle(const SDL_Event& e) {
  // Held moves go first for whatever the player does next, so the pointer is where the
  // player left it when that is handled.
  if (held_.any() && actsOnGame(e)) held_.give(host_);
  if (!device(e)) pointerAndWindow(e);
}

void SdlEvents::pointerAndWindow(const SDL_Event& e) {
  BackendHost& host = host_;
  SDL_Window* window = window_;
  SDL_Renderer* renderer = renderer_;
  int winW = 1, winH = 1;
  if (window) SDL_GetWindowSize(window, &winW, &winH);
  const Letterbox& letterbox = host.letterbox();
  auto toContent = [&](double wx, double wy) {
    // Window points to device pixels, then through the letterbox onto the touch grid, so a
    // recorded game keeps exactly what the game was given.
    double px = wx * letterbox.outputWidth / std::max(1, winW);
    double py = wy * letterbox.outputHeight / std::max(1, winH);
    Vec2 c = letterbox.toContent(px, py);
    return Vec2{onTouchGrid(c.x), onTouchGrid(c.y)};
  };
  Vec2 c;
  switch (e.type) {
    case SDL_QUIT:
      host.requestExit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED) {
        int w = 0, h = 0;
        if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
        if (w > 0 && h > 0) host.outputResized(w, h);
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) host.backAction();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      c = toContent(e.button.x, e.button.y);
      host.touch(TouchPhase::Began, 0, c.x, c.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
      c = toContent(e.motion.x, e.motion.y);
      if (holdMoves_)
        held_.hold(0, c.x, c.y);
      else
        host.touch(TouchPhase::Moved, 0, c.x, c.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      c = toContent(e.button.x, e.button.y);
      host.touch(TouchPhase::Ended, 0, c.x, c.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are normalised to the window.
      c = toContent(e.tfinger.x * winW, e.tfinger.y * winH);
      int64_t id = static_cast<int64_t>(e.tfinger.fingerId) + 1;  // 0 is the mouse
      TouchPhase p = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                              : TouchPhase::Moved;
      if (p == TouchPhase::Moved && holdMoves_)
        held_.hold(id, c.x, c.y);
      else
        host.touch(p, id, c.x, c.y);
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
