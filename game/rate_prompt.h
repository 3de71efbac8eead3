#pragma once
#include "engine/image_button.h"
#include "engine/native_alert.h"
#include "engine/native_services.h"

namespace game {
class Game;

// The game-over screen's exit button: on "began" it opens the rate-and-exit alert.
void exitButtonEvent(Game& g, const engine::ButtonEvent& event);
void showMyAlert(Game& g);
void onComplete1(Game& g, const engine::AlertEvent& event);

}  // namespace game
