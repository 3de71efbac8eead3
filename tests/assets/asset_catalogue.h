#pragma once
// Every file the game loads from its assets folder, with what the game
// expects of it: the size it is placed at, its sprite-sheet layout, or its
// sound's length and whether it loops.

#include <string>

namespace assets_test {

inline std::string assetPath(const std::string& relative) {
  return std::string(QUARROX_TEST_ASSETS) + "/" + relative;
}

// Images that a screen places at a fixed size (or shows at natural size with a
// size the layout relies on). `hiRes`: an "@2x" file at twice the size is needed.
struct PlacedImage {
  const char* path;
  int width, height;
  bool hiRes;
};

inline constexpr PlacedImage kPlacedImages[] = {
    // Full-screen pictures: the content area plus the letterbox bands.
    {"images/splash.png", 570, 380, false},
    {"images/background-free.png", 570, 380, true},
    {"images/instruction-3d-dimmed2.png", 570, 380, false},
    {"images/gameoverback.png", 570, 380, false},
    {"images/buy-splash.png", 570, 380, true},
    {"images/background1.png", 380, 570, true},  // shown turned a quarter
    {"images/interface/background1.png", 570, 380, true},
    {"images/interface/starBack_380_570.png", 380, 570, false},
    // Title, badge and buttons.
    {"images/namebrighter.png", 476, 134, true},
    {"images/lite.png", 122, 66, true},
    {"images/button-up.png", 100, 100, true},
    {"images/button-down.png", 100, 100, true},
    {"images/music-up.png", 32, 32, true},
    {"images/music-down.png", 32, 32, true},
    {"images/gear-up.png", 32, 32, true},
    {"images/gear-down.png", 32, 32, true},
    {"images/interface/setting-long.png", 170, 26, true},
    {"images/interface/setting-long-down.png", 170, 26, true},
    {"images/interface/setting-wide.png", 64, 26, true},
    {"images/interface/setting-wide-down.png", 64, 26, true},
    {"images/interface/setting-square.png", 26, 26, true},
    {"images/interface/setting-square-down.png", 26, 26, true},
    {"images/home-button.png", 32, 32, true},
    {"images/home-button-down.png", 32, 32, true},
    {"images/exit-buttons.png", 32, 32, true},
    {"images/exit-button-down.png", 32, 32, true},
    {"images/trophy-button.png", 32, 32, true},
    {"images/trophy-button-down.png", 32, 32, true},
    {"images/interface/buttonA.png", 70, 70, true},
    {"images/interface/buttonAOver.png", 70, 70, true},
    {"images/interface/buttonB.png", 70, 70, true},
    {"images/interface/buttonBOver.png", 70, 70, true},
    {"images/interface/pause.png", 22, 22, true},
    {"images/interface/respawn-ring.png", 64, 64, true},
    {"images/ship.png", 40, 40, true},
    // The steering slide control: its frame and its knob.
    {"images/interface/slider-frame.png", 100, 50, true},
    {"images/interface/slider-knob.png", 10, 48, true},
};

// Pictures that fill the screen and the letterbox bands: opaque to their edges.
inline constexpr const char* kOpaquePictures[] = {
    "images/splash.png",
    "images/background-free.png",
    "images/instruction-3d-dimmed2.png",
    "images/gameoverback.png",
    "images/buy-splash.png",
    "images/background1.png",
    "images/interface/starBack_380_570.png",
};
// A see-through layer over the whole screen and its bands. Every image that is neither this
// nor an opaque picture stands on what lies behind it and fades out inside its border.
inline constexpr const char* kScreenLayers[] = {"images/interface/background1.png"};

// Images shown at their own size, whose size is the art's choice within limits.
struct NaturalImage {
  const char* path;
  int maxWidth, maxHeight;
};

inline constexpr NaturalImage kNaturalImages[] = {
    {"images/shot.png", 16, 16},
    // The caption sits at y 185 between the badge and the play button (top 210), with room
    // to spare on its right before the badge (left edge at x 339).
    {"images/gameover.png", 180, 50},
    {"images/newbest.png", 130, 36},
    {"fx/textures/texture-5.png", 256, 1024},
};

struct Sheet {
  const char* path;
  int frameWidth, frameHeight, frames;
  int shownFrames;     // frames the sequence plays
  bool endsEmpty;      // plays once and must have faded out on its last shown frame
  bool hiRes = false;  // has an "@2x" partner for dense screens
};

inline constexpr Sheet kSheets[] = {
    {"images/asteroidgrey.png", 100, 100, 120, 120, false},
    {"images/asteroidMed.png", 46, 46, 100, 100, false},
    {"images/asteroidSmall.png", 23, 23, 100, 100, false},
    {"images/meteor.png", 153, 30, 3, 3, false},
    {"images/explosion-yellow.png", 64, 72, 18, 16, true, true},
    {"images/energyball.png", 40, 40, 30, 27, false},
    {"images/thrust.png", 14, 31, 3, 3, false},
    {"images/shipEx.png", 75, 75, 11, 11, true, true},
    {"images/explosion-blue.png", 64, 72, 18, 16, true, true},
    {"images/loader.png", 128, 128, 32, 32, false},
};

struct Sound {
  const char* path;
  double minSeconds, maxSeconds;
  bool loops;
};

inline constexpr Sound kSounds[] = {
    {"sound/bgm1.wav", 60, 120, true},
    {"sound/bgm2.wav", 60, 120, true},
    {"sound/beep.wav", 0.05, 0.2, false},
    {"sound/button.mp3", 0.02, 0.2, false},
    {"sound/fire.wav", 0.05, 0.3, false},
    {"sound/meteor.wav", 3.5, 4.5, false},
    {"sound/energyball4.wav", 0.5, 10, true},
    {"sound/thrust.wav", 0.2, 2, true},
    {"sound/shipEx2.wav", 0.3, 1.6, false},
    {"sound/asteroidEx3.wav", 0.2, 0.8, false},
    {"sound/metballEx.wav", 0.3, 1.6, false},
    {"sound/asteroidExLarge.wav", 0.2, 1.0, false},
    {"sound/asteroidExSmall.wav", 0.1, 0.6, false},
    {"sound/shipBack.wav", 0.1, 0.5, false},
};

}  // namespace assets_test
