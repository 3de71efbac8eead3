#pragma once
#include <string>

#include "engine/display_object.h"
#include "game/screen_flow.h"

namespace app {

// Whether the stage holds the objects of one screen only, and when `up` names the screen the
// game says is up, of that one. A screen is known by the files of its images (anywhere in the
// tree) and by its own texts placed on the stage itself, as the game lists them.
// Fails when objects that only one screen makes are there for two screens at once, when an
// image that a few screens share (title, badge, buttons, the countdown's backdrop) stands on a
// screen that does not use it, when a full-screen backdrop is there twice, or when the
// backdrop effect still has particles on a screen without it. Gives "" when all holds, else
// the problem in one line.
std::string checkScreens(const engine::Stage& stage, game::Screen up = game::Screen::None);

}  // namespace app
