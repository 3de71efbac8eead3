#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "engine/runtime_events.h"
#include "fx/emitter_preset.h"
#include "fx/particle_layer.h"

namespace engine {
class Engine;
}

namespace fx {

enum class EmitterState { Made, Running, Stopped, Destroyed };
const char* stateName(EmitterState s);

// One emitter: its own particle layer, made on top of the stage when the emitter is made
// (above everything on screen then, below everything made later), and a per-frame step
// that moves, fades and removes its particles and, while running, gives birth. Its random
// numbers come from its own generator, so a seed gives the same streaks every run.
// An emitter must not outlive its engine.
class Emitter {
 public:
  Emitter(engine::Engine& engine, EmitterPreset preset, uint64_t seed);
  ~Emitter();
  Emitter(const Emitter&) = delete;
  Emitter& operator=(const Emitter&) = delete;

  void start();
  // No new particles; those alive fade out over the rest of their life.
  void stop();
  // Every particle goes at once, with the layer; the emitter does nothing more.
  void destroy();

  EmitterState state() const { return state_; }
  const std::string& title() const { return preset_.title; }
  const EmitterPreset& preset() const { return preset_; }
  // nullptr once destroyed.
  ParticleLayer* layer() const { return layer_.get(); }
  size_t liveParticles() const { return layer_ ? layer_->count() : 0; }
  uint64_t born() const { return born_; }

 private:
  void step();
  void birth();
  int between(int lo, int hi);

  engine::Engine& engine_;
  EmitterPreset preset_;
  std::mt19937_64 rng_;
  std::shared_ptr<ParticleLayer> layer_;
  engine::ScopedListener frameListener_;
  EmitterState state_ = EmitterState::Made;
  uint64_t born_ = 0;
};

}  // namespace fx
