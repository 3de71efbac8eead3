#include "fx/debris_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render_context.h"
#include "engine/texture_cache.h"

namespace fx {

namespace {

// A small generator of its own, so a burst never draws from anyone else's numbers.
class Stream {
 public:
  explicit Stream(uint64_t seed) : state_(seed) {}
  // Uniform in [lo, hi).
  double between(double lo, double hi) {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return lo + (hi - lo) * static_cast<double>(z >> 11) / 9007199254740992.0;
  }

 private:
  uint64_t state_;
};

}  // namespace

DebrisBurst::DebrisBurst(engine::Engine& engine, const DebrisLook& look, uint64_t seed)
    : DisplayObject(engine), texture_(look.texture), bornMs_(engine.now()) {
  Stream rng(seed);
  const double turn = 2 * M_PI / std::max(1, look.pieces);
  for (int i = 0; i < look.pieces; ++i) {
    // Spread round the circle (one piece to each slice, anywhere in it), so no burst is lopsided.
    double angle = (i + rng.between(0, 1)) * turn;
    double speed = rng.between(look.speedMin, look.speedMax);
    Piece p;
    p.vx = std::sin(angle) * speed;
    p.vy = -std::cos(angle) * speed;
    p.size = rng.between(look.sizeMin, look.sizeMax);
    p.lifeMs = rng.between(look.lifeMinMs, look.lifeMaxMs);
    p.tint = look.tints.empty() ? engine::Color{}
                                : look.tints[static_cast<size_t>(i) % look.tints.size()];
    pieces_.push_back(p);
  }
}

double DebrisBurst::ageMs() const { return engine().now() - bornMs_; }

void DebrisBurst::at(const Piece& p, double ageMs, double& dx, double& dy, double& opacity) {
  // The speed falls evenly to nothing at the end of the life; the piece fades ever faster.
  double t = std::clamp(ageMs, 0.0, p.lifeMs) / 1000.0, life = p.lifeMs / 1000.0;
  double travelled = t - t * t / (2 * life);
  dx = p.vx * travelled;
  dy = p.vy * travelled;
  double f = life > 0 ? t / life : 1;
  opacity = 1 - f * f;
}

size_t DebrisBurst::count() const {
  const double age = ageMs();
  size_t n = 0;
  for (const Piece& p : pieces_)
    if (age < p.lifeMs) ++n;
  return n;
}

void DebrisBurst::draw(engine::RenderContext& ctx, const engine::Transform& world,
                       double parentAlpha) {
  const double a = parentAlpha * alpha, age = ageMs();
  if (a <= 0 || count() == 0) return;
  const engine::TextureInfo* info = ctx.textures().get(texture_, ctx.letterbox().useHiRes());
  if (!info || !info->texture) return;
  for (const Piece& p : pieces_) {
    if (age >= p.lifeMs) continue;
    double dx, dy, opacity;
    at(p, age, dx, dy, opacity);
    ctx.drawTexture(info->texture, nullptr, dx - p.size / 2, dy - p.size / 2, p.size, p.size, world,
                    a * opacity, p.tint, blendMode);
  }
}

}  // namespace fx
