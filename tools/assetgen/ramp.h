#pragma once
// Colour ramps: a list of colours at positions 0..1, looked up by a value.

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

class Ramp {
 public:
  struct Stop {
    double at;
    Rgb color;
    double alpha;
  };
  Ramp(std::initializer_list<Stop> stops) : stops_(stops) {}

  // Premultiplied colour at `t` (clamped to 0..1), with its alpha scaled by `gain`.
  Rgba at(double t, double gain = 1.0) const {
    t = std::clamp(t, 0.0, 1.0);
    size_t i = 1;
    while (i + 1 < stops_.size() && stops_[i].at < t) ++i;
    const Stop& a = stops_[i - 1];
    const Stop& b = stops_[i];
    double k = b.at > a.at ? std::clamp((t - a.at) / (b.at - a.at), 0.0, 1.0) : 0.0;
    double alpha = (a.alpha + (b.alpha - a.alpha) * k) * gain;
    return premul(mix(a.color, b.color, k), std::clamp(alpha, 0.0, 1.0));
  }

 private:
  std::vector<Stop> stops_;
};

// Adds premultiplied `s` over `d` ("over" compositing).
inline void over(Rgba& d, const Rgba& s) {
  d = {s.r + d.r * (1 - s.a), s.g + d.g * (1 - s.a), s.b + d.b * (1 - s.a), s.a + d.a * (1 - s.a)};
}
// Adds light: colour adds, coverage combines.
inline void addLight(Rgba& d, const Rgba& s) {
  d = {std::min(1.0f, d.r + s.r), std::min(1.0f, d.g + s.g), std::min(1.0f, d.b + s.b),
       std::min(1.0f, d.a + s.a * (1 - d.a))};
}

}  // namespace assetgen
