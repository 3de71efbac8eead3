/*
 * Runs a particle effect from a frame listener: each frame drops particles past their life, moves
 * and fades the rest, then adds new ones while running. The layer owns the particles and draws
 * them. Start and stop switch births on and off until destroy ends it for good.
 */
#include "fx/emitter.h"

#include <algorithm>

#include "engine/engine.h"

namespace fx {

const char* stateName(EmitterState s) {
  switch (s) {
    case EmitterState::Made:
      return "made";
    case EmitterState::Running:
      return "running";
    case EmitterState::Stopped:
      return "stopped";
    case EmitterState::Destroyed:
      return "destroyed";
  }
  return "";
}

Emitter::Emitter(engine::Engine& engine, EmitterPreset preset, uint64_t seed)
    : engine_(engine), preset_(std::move(preset)), rng_(seed) {
  layer_ = engine_.create<ParticleLayer>(engine_.stage(), preset_.texture);
  // The listener captures this, so destroy, which the destructor also calls, must drop it before
  // the emitter goes.
  frameListener_ = engine_.runtime().addEnterFrame([this](const engine::FrameEvent&) { step(); });
}

Emitter::~Emitter() { destroy(); }

void Emitter::start() {
  if (state_ != EmitterState::Destroyed) state_ = EmitterState::Running;
}

void Emitter::stop() {
  if (state_ != EmitterState::Destroyed) state_ = EmitterState::Stopped;
}

void Emitter::destroy() {
  if (state_ == EmitterState::Destroyed) return;
  state_ = EmitterState::Destroyed;
  frameListener_.reset();
  if (layer_) {
    layer_->particles().clear();
    layer_->removeSelf();
    layer_.reset();
  }
}

int Emitter::between(int lo, int hi) {
  if (hi <= lo) return lo;
  // Both ends can come up: 80 to 150 gives a span of 71, and remainders 0 to 70.
  auto span = static_cast<uint64_t>(hi - lo) + 1;
  return lo + static_cast<int>(rng_() % span);
}

void Emitter::step() {
  if (!layer_ || !layer_->alive()) {  // the layer was taken off the screen with its parent
    destroy();
    return;
  }
  const double now = engine_.now();
  auto& ps = layer_->particles();
  ps.erase(std::remove_if(ps.begin(), ps.end(),
                          [&](const Particle& p) { return now - p.bornMs >= preset_.lifeMs; }),
           ps.end());
  // Movement and shrinking go by frames but life and opacity by the clock, so a lower frame rate
  // gives shorter paths.
  for (Particle& p : ps) {
    p.x += p.vx;
    p.yScale -= preset_.yScalePerFrame;
    p.alpha = preset_.alphaAt(now - p.bornMs);
  }
  if (state_ == EmitterState::Running)
    for (int i = 0; i < preset_.birthsPerFrame; ++i) birth();
}

void Emitter::birth() {
  Particle p;
  // A seed's picture depends on the order of these draws, so swapping two changes it.
  p.x = between(preset_.birthXMin, preset_.birthXMax);
  p.y = preset_.birthY;
  p.width = between(preset_.widthMin, preset_.widthMax);
  p.height = between(preset_.heightMin, preset_.heightMax);
  p.vx = between(0, 1) ? preset_.driftPerFrame : -preset_.driftPerFrame;
  if (!preset_.tints.empty()) p.tint = preset_.tints[born_ % preset_.tints.size()];
  p.alpha = 0;
  p.bornMs = engine_.now();
  layer_->particles().push_back(p);
  ++born_;
}

}  // namespace fx
