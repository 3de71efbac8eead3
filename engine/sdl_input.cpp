#include "engine/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace engine {

namespace {

// Letters that are places on the keyboard (turn and thrust) go by scancode, so they sit under
// the same fingers on every layout; the rest go by what the key says.
std::optional<Key> keyOf(const SDL_Keysym& k) {
  switch (k.scancode) {
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_W:
      return Key::W;
    default:
      break;
  }
  switch (k.sym) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_p:
      return Key::P;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_m:
      return Key::M;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_F11:
      return Key::F11;
    default:
      return std::nullopt;
  }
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

}  // namespace

SdlInput::SdlInput(Sinks sinks) : sinks_(std::move(sinks)) {
  // Pads already plugged in arrive as "added" events on the first poll.
  subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlInput::~SdlInput() {
  closePad();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::openPad(int deviceIndex) {
  if (pad_) return;  // one pad plays; a second one waits until the first goes
  pad_ = SDL_GameControllerOpen(deviceIndex);
  if (!pad_) return;
  padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
  SDL_GameController* pad = pad_;
  sinks_.devices.rumbleMotor = [pad](double strength, int ms) {
    auto level = static_cast<Uint16>(std::clamp(strength, 0.0, 1.0) * 0xFFFF);
    return SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(ms)) == 0;
  };
  sinks_.devices.padConnected(true);
}

void SdlInput::closePad() {
  if (!pad_) return;
  sinks_.devices.padConnected(false);
  sinks_.devices.rumbleMotor = nullptr;
  SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  padId_ = -1;
}

bool SdlInput::handle(const SDL_Event& e) {
  auto& devices = sinks_.devices;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.repeat) return true;
      if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
        if (down) sinks_.toggleFullscreen();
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
      // The left button is a finger (see sdl_events); the right one a button of its own, so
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
        devices.padAxis(e.caxis.value / 32767.0);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        devices.padButton(PadButton::RightTrigger, e.caxis.value > 16384);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.which != padId_) return true;
      if (auto b = buttonOf(e.cbutton.button))
        devices.padButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_WINDOWEVENT:
      if (auto app = windowEventOf(e.window.event)) {
        sinks_.reportApp(*app);
        return true;
      }
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      sinks_.reportApp(AppEvent::Background);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      sinks_.reportApp(AppEvent::Foreground);
      return true;
    default:
      return false;
  }
}

}  // namespace engine
