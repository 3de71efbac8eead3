#pragma once
#include <string>
#include <vector>

#include "engine/display_object.h"

namespace fx {

// One streak of light: it stands on its birth line by its bottom centre and reaches up.
struct Particle {
  double x = 0, y = 0;  // bottom centre, content units
  double width = 0, height = 0;
  double yScale = 1;
  double vx = 0;  // units per frame
  double alpha = 0;
  engine::Color tint;
  double bornMs = 0;
};

// The layer an emitter draws its particles in: every particle is the same texture, tinted,
// drawn additively under the layer's own transform and opacity. The streaks are soft and
// large, so they are drawn at a low resolution of their own, whatever the output's, and added
// onto the output in one stretched copy: the same picture for a fraction of the pixels.
class ParticleLayer : public engine::DisplayObject {
 public:
  ParticleLayer(engine::Engine& engine, std::string texture);
  const char* typeName() const override { return "particles"; }
  size_t count() const { return particles_.size(); }
  std::vector<Particle>& particles() { return particles_; }
  const std::vector<Particle>& particles() const { return particles_; }
  const std::string& texture() const { return texture_; }
  void draw(engine::RenderContext& ctx, const engine::Transform& world,
            double parentAlpha) override;
  bool hitTest(double, double) const override { return false; }

  // Device pixels per content unit the particles are drawn at (a quarter: 120 x 80 for the
  // whole content area); 0 draws every particle straight onto the output.
  double pixelsPerUnit = 0.25;

 private:
  std::string texture_;
  std::vector<Particle> particles_;
};

}  // namespace fx
