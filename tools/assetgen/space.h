#pragma once
// Deep-space backdrops: base colour, nebulae, star fields and planets,
// composed the same way for every screen that shows the sky.

#include <cstdint>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/paint.h"

namespace assetgen {

struct PlanetLook {
  double cx, cy, radius;  // units
  Rgb dark, light;        // surface colours of the bands
  Rgb atmosphere;         // rim glow
  double lightX, lightY;  // direction the light comes from (screen plane, normalised-ish)
  uint64_t seed;
  double bands = 6.0;  // stripes from pole to pole
};

// Adds a lit planet with banded clouds and a glowing atmosphere.
void paintPlanet(Canvas& target, double scale, const PlanetLook& look);

struct SpaceLook {
  Rgb centre, edge;                   // base gradient, from (focusX, focusY) outwards
  double focusX = 0.5, focusY = 0.5;  // fractions of the size
  std::vector<NebulaStyle> nebulae;
  std::vector<StarFieldStyle> stars;
  double vignette = 0.5;
};

// Fills a w x h unit canvas with the sky `look` describes.
void paintSpace(Canvas& target, double scale, double w, double h, const SpaceLook& look);

}  // namespace assetgen
