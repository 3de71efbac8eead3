#include "game/control_placement.h"

#include <algorithm>

#include "game/content_frame.h"
#include "game/game.h"
#include "game/scene.h"
#include "kit/push_button.h"
#include "kit/slide_control.h"

namespace game {
namespace {

constexpr double kSliderHalfWidth = 50, kButtonHalf = 35;
constexpr double kEdgeThrustY = 200;  // above the fire button in a band
constexpr double kMinBand = 1;        // narrower bands count as none

// The centre of a control of half width `half` in the band left (or right) of the content.
double inLeftBand(double band, double half) { return std::max(-band / 2, half - band); }
double inRightBand(double band, double half) {
  return kContentWidth + std::min(band / 2, band - half);
}

}  // namespace

ControlPlacement controlPlacement(bool leftHanded, bool edgeControls,
                                  const engine::Letterbox& screen) {
  ControlPlacement p;
  const double band = screen.scale > 0 ? screen.offsetX / screen.scale : 0;
  if (edgeControls && band >= kMinBand) {
    const double slider =
        leftHanded ? inRightBand(band, kSliderHalfWidth) : inLeftBand(band, kSliderHalfWidth);
    const double buttons =
        leftHanded ? inLeftBand(band, kButtonHalf) : inRightBand(band, kButtonHalf);
    p.sliderX = slider;
    p.thrustX = p.fireX = buttons;
    p.thrustY = kEdgeThrustY;
    return p;
  }
  if (leftHanded) {
    // The mirror image: the fire button stays nearest the screen's edge.
    p.sliderX = kContentWidth - p.sliderX;
    p.thrustX = kContentWidth - p.thrustX;
    p.fireX = kContentWidth - p.fireX;
  }
  return p;
}

void placeControls(GameScene& scene) {
  const Game& g = scene.game;
  const ControlPlacement p = controlPlacement(
      g.playerSettings.leftHandedOn(), g.playerSettings.edges(), scene.game.eng().letterbox());
  if (scene.slider) {
    scene.slider->x = p.sliderX;
    scene.slider->y = p.sliderY;
  }
  if (scene.thrustButton) {
    scene.thrustButton->x = p.thrustX;
    scene.thrustButton->y = p.thrustY;
  }
  if (scene.fireButton) {
    scene.fireButton->x = p.fireX;
    scene.fireButton->y = p.fireY;
  }
}

}  // namespace game
