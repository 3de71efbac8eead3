#pragma once
#include <span>
#include <string>

#include "game/screen_flow.h"

namespace game {

// A set of screens, one bit each.
using ScreenSet = unsigned;
constexpr ScreenSet screenBit(Screen s) {
  return s == Screen::None ? 0u : 1u << (static_cast<unsigned>(s) - 1);
}

// An image that screens put up, known by its file: the screens that show it, and whether it is
// a full-screen picture (one at a time).
struct ScreenImage {
  const char* file;
  ScreenSet screens;
  bool backdrop;
};
// Every image of the screens that tells them apart (the game scene's rocks, ship and shots
// are left out: other screens never make them).
std::span<const ScreenImage> screenImages();
// The screens that place this text on the stage itself (the scene's labels live in its group).
ScreenSet screensOfText(const std::string& text);
// The screens that run the aurora backdrop effect.
ScreenSet screensWithBackdropEffect();

}  // namespace game
