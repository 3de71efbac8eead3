#pragma once
// The three rock sprite sheets: lumpy cratered rocks, lit from the upper left,
// turning through one full revolution over their frames.

#include <cstdint>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/jobs.h"
#include "tools/assetgen/vec3.h"

namespace assetgen {

// The shape and colouring of one rock, sampled on a cube map of directions.
class RockModel {
 public:
  RockModel(uint64_t seed, double lumpiness, int craters);
  // Surface radius in the direction `dir` (unit vector), relative to the mean (~1).
  double radius(Vec3 dir) const { return sample(height_, dir); }
  double albedo(Vec3 dir) const { return sample(albedo_, dir); }
  double maxRadius() const { return maxRadius_; }

 private:
  static constexpr int kSize = 96;
  double sample(const std::vector<float>& map, Vec3 dir) const;
  std::vector<float> height_, albedo_;
  double maxRadius_ = 1.0;
};

// Renders `rock` turned by `turn` (0..1 of a revolution) with its mean radius
// `radiusPx`, centred on pixel (cx, cy) of `target`, over what is there.
void renderRock(Pixmap& target, double cx, double cy, double radiusPx, const RockModel& rock,
                double turn, int supersample);

// Seeds and sizes of the three rock classes, shared with the instructions picture.
struct RockClass {
  const char* path;
  int frame, frames, columns;
  double radius;  // mean radius in pixels
  uint64_t seed;
  double lumpiness;
  int craters;
};
extern const RockClass kRockClasses[3];

void addRockArt(JobList& jobs);

}  // namespace assetgen
