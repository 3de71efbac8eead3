/*
 * Sorts SDL events into key, pad and app-state reports and passes them to the sinks given at
 * construction. Events come in through handle, whose result tells the caller whether the event was
 * consumed here. Controller add and remove events drive openPad and closePad, which share pad_ and
 * padId_: either both describe the open pad, or they are nullptr and -1. Axis and button events
 * count only when their id matches padId_. The devices object is held by reference and must
 * outlive this one, since the destructor may still report to it.
 */
#include "engine/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace engine {

namespace {

// Keys go by their place on the keyboard (the scancode), so every binding sits under the same
// finger on every layout; a key without a name never reaches the game.
std::optional<Key> keyOf(const SDL_Keysym& k) {
  const auto key = static_cast<Key>(k.scancode);
  if (*keyName(key) == '\0') return std::nullopt;
  return key;
}

// Triggers are absent because SDL reports them as axes; handle turns those into buttons. A button
// without a counterpart, such as the guide button, gives nullopt.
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

}  // namespace

// subsystem_ remembers whether the start succeeded, because SDL counts starts and the destructor
// may only undo one that happened.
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
  // Later events name the pad by its instance id; deviceIndex is only its current place in SDL's
  // list and can shift as pads come and go.
  padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
  // The callback keeps the raw pointer, so it is valid only until closePad clears it. Strength is
  // clamped first: 0.5 gives 32767 of 65535, and 1.5 counts as 1.0.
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
  // Cleared before the close, so that devices is not left holding a callback to a closed
  // controller.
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
      // Auto-repeat of a held key is consumed here, so the game sees one press per stroke.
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
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The left button is a finger (see sdl_events); the right one a button of its own, so
      // that one hand can steer or thrust while the other fires.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_RIGHT) return false;
      devices.key(Key::MouseRight, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      // Here the field is a device index; in the removed event below it is an instance id.
      openPad(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (e.cdevice.which == padId_) {
        // Must come before the search, as openPad returns at once while pad_ is set. When one
        // controller fails to open, the loop tries the next.
        closePad();
        // Another pad still plugged in takes over.
        for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
          if (SDL_IsGameController(i)) openPad(i);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.which != padId_) return true;
      // The stick's -32768 to 32767 becomes about -1 to 1 (the lowest value lands a hair past -1).
      // Triggers run from 0 to 32767 and count as pressed only above 16384, about half way.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        devices.padAxis(e.caxis.value / 32767.0);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        devices.padAxisY(e.caxis.value / 32767.0);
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
        sinks_.reportApp(*app);
        return true;
      }
      return false;
    // The earlier of SDL's two background events is paired with the later of its two foreground
    // events, so the time reported as background covers both transitions.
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
