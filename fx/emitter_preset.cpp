#include "fx/emitter_preset.h"

#include <algorithm>

namespace fx {

double EmitterPreset::alphaAt(double age) const {
  if (age <= 0 || age >= lifeMs) return 0;
  if (age < fadeInMs) return peakAlpha * age / fadeInMs;
  return std::max(0.0, peakAlpha * (lifeMs - age) / (lifeMs - fadeInMs));
}

EmitterPreset auroraPreset(double w, double h) {
  EmitterPreset p;
  p.title = "aurora";
  p.texture = "fx/textures/texture-5.png";
  // A line from a sixth of the width in from the left to a sixth in from the right, a
  // sixth of the height below the centre.
  p.birthXMin = static_cast<int>(w / 6);
  p.birthXMax = static_cast<int>(w - w / 6) - 1;
  p.birthY = h / 2 + h / 6;
  p.widthMin = 80;
  p.widthMax = 150;
  p.heightMin = 160;
  p.heightMax = 550;
  p.tints = {{0, 6, 255, 255}, {149, 238, 233, 255}};
  p.peakAlpha = 0.1;
  p.fadeInMs = 500;
  p.lifeMs = 2000;
  p.driftPerFrame = 1;
  p.yScalePerFrame = 0.002;
  p.birthsPerFrame = 1;
  return p;
}

std::optional<EmitterPreset> presetNamed(const std::string& name, double contentW,
                                         double contentH) {
  if (name == "aurora") return auroraPreset(contentW, contentH);
  return std::nullopt;
}

}  // namespace fx
