/*
 * Draws the particles an emitter keeps here, either straight onto the output or through a reduced
 * additive pass when the output is fine enough.
 */
#include "fx/particle_layer.h"

#include <cmath>

#include "engine/render_context.h"
#include "engine/texture_cache.h"

namespace fx {

ParticleLayer::ParticleLayer(engine::Engine& engine, std::string texture)
    : DisplayObject(engine), texture_(std::move(texture)) {
  blendMode = engine::BlendMode::Add;
}

void ParticleLayer::draw(engine::RenderContext& ctx, const engine::Transform& world,
                         double parentAlpha) {
  double a = parentAlpha * alpha;
  if (a <= 0 || particles_.empty()) return;
  const engine::TextureInfo* info = ctx.textures().get(texture_, false);
  if (!info || !info->texture) return;
  auto drawAll = [&](engine::RenderContext& into) {
    for (const Particle& p : particles_) {
      // The foot stays at y while the top sinks: height 200 at scale 0.9 is drawn from y - 180.
      double h = p.height * p.yScale;
      if (p.alpha <= 0 || h <= 0) continue;
      into.drawTexture(info->texture, nullptr, p.x - p.width / 2, p.y - h, p.width, h, world,
                       a * p.alpha, p.tint, blendMode);
    }
  };
  // A scale of 2 over 0.25 gives a divisor of 8; one that rounds to 1 or less draws directly.
  int divisor =
      pixelsPerUnit > 0 ? static_cast<int>(std::lround(ctx.letterbox().scale / pixelsPerUnit)) : 1;
  if (divisor > 1 && blendMode == engine::BlendMode::Add)
    ctx.drawAdditiveReduced(divisor, drawAll);
  else
    drawAll(ctx);
}

}  // namespace fx
