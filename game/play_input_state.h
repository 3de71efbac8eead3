#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "game/focus_ring.h"
#include "engine/image_button.h"

namespace game {

// The keyboard's and the gamepad's hold on the on-screen controls: for each of their
// sources (a touch id of its own) the control it pressed, so that its release goes there
// and nowhere else, and the steering keys held, the latest last.
struct DeviceControlState {
  engine::DeviceInput::ListenerId listener = 0;
  std::map<int64_t, engine::DisplayWeak> held;
  std::vector<engine::Key> steerKeys;
  std::vector<engine::PadButton> steerPad;
  // A steering key or pad button moves the slider out the way a finger would, from a small
  // turn to the full one; one ramp for the keys, one for the pad's buttons.
  struct SteerRamp {
    engine::ScopedTimer timer;  // every frame while the turn still grows
    double since = 0;           // game time the direction was taken
    double sign = 0;            // -1 left, 1 right, 0 none
  };
  SteerRamp keyRamp, padRamp;
};

// The player's pause in the game scene: the overlay and the 3-2-1 run on the app clock before
// the game's clock goes on. The pause button is the scene's; the scene's end ends the pause.
struct PauseState {
  engine::ScopedListener appListener;  // game-wide: watches for interruptions
  std::shared_ptr<engine::Group> overlay;
  std::shared_ptr<engine::Text> title, hint;
  // The overlay's buttons for keys and the pad: "PAUSED" goes on (more may join it).
  std::unique_ptr<FocusScope> focus;
  uint64_t hintWatch = 0;
  std::shared_ptr<engine::ImageButton> settingsButton;  // opens the settings over the pause
  engine::TimerHandle countdown;
  int countLeft = 0;
};

}  // namespace game
