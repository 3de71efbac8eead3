#include "fx/particle_layer.h"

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
  for (const Particle& p : particles_) {
    double h = p.height * p.yScale;
    if (p.alpha <= 0 || h <= 0) continue;
    ctx.drawTexture(info->texture, nullptr, p.x - p.width / 2, p.y - h, p.width, h, world,
                    a * p.alpha, p.tint, blendMode);
  }
}

}  // namespace fx
