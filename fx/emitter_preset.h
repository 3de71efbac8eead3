#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace fx {

// Everything that makes an emitter look the way it does.
struct EmitterPreset {
  std::string title;
  std::string texture;  // image file, relative to the assets folder
  // Birth on the horizontal line y = birthY at a whole x from birthXMin to birthXMax.
  int birthXMin = 0, birthXMax = 0;
  double birthY = 0;
  // Whole sizes drawn at random, both ends included.
  int widthMin = 0, widthMax = 0, heightMin = 0, heightMax = 0;
  std::vector<engine::Color> tints;  // taken in turn, one per particle
  double peakAlpha = 1;
  double fadeInMs = 0;        // opacity rises from 0 to peakAlpha over this
  double lifeMs = 0;          // ... and falls back to 0 at this age, when the particle goes
  double driftPerFrame = 0;   // sideways, left or right with equal chance
  double yScalePerFrame = 0;  // taken off the vertical scale every frame
  int birthsPerFrame = 1;

  // Opacity of a particle of the given age.
  double alphaAt(double ageMs) const;
};

// The preset of that name for a content area of contentW x contentH, or nothing.
std::optional<EmitterPreset> presetNamed(const std::string& name, double contentW, double contentH);

// The faint curtain of blue and pale cyan streaks behind the menus, placed in a content area
// of contentW x contentH.
EmitterPreset auroraPreset(double contentW, double contentH);

}  // namespace fx
