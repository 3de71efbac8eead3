/*
 * Turns preset names into emitters in one pass at construction, then passes each start, stop or
 * destroy on to the emitter found by its title. A destroyed emitter stays in the group, so its
 * title is still found, but starting it has no effect.
 */
#include "fx/effects.h"

#include <cstdio>

#include "engine/contract.h"
#include "engine/engine.h"

namespace fx {

namespace {
// Spreads one seed into independent streams (the SplitMix64 finaliser).
uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}
}  // namespace

EffectGroup::EffectGroup(engine::Engine& engine, const std::vector<std::string>& presets,
                         uint64_t seed) {
  uint64_t stream = seed;
  for (const std::string& name : presets) {
    auto preset = presetNamed(name, engine.contentWidth(), engine.contentHeight());
    if (!preset) {
      std::fprintf(stderr, "quarrox: no particle preset named \"%s\"\n", name.c_str());
      continue;
    }
    // Mixed only for a known preset, so unknown names shift nothing: the first emitter made gets
    // mix(seed) and the second mix(mix(seed)), whatever was skipped between them.
    stream = mix(stream);
    emitters_.push_back(std::make_unique<Emitter>(engine, std::move(*preset), stream));
  }
}

Emitter* EffectGroup::emitter(const std::string& title) {
  // With two emitters of the same title the first one made is found, and the later one can't be
  // reached by title.
  for (auto& e : emitters_)
    if (e->title() == title) return e.get();
  return nullptr;
}

bool EffectGroup::start(const std::string& title) {
  Emitter* e = emitter(title);
  if (!QUARROX_EXPECT(e != nullptr, "an effect is addressed by the title of one of its emitters"))
    return false;
  e->start();
  return true;
}

bool EffectGroup::stop(const std::string& title) {
  Emitter* e = emitter(title);
  if (!QUARROX_EXPECT(e != nullptr, "an effect is addressed by the title of one of its emitters"))
    return false;
  e->stop();
  return true;
}

bool EffectGroup::destroy(const std::string& title) {
  Emitter* e = emitter(title);
  if (!QUARROX_EXPECT(e != nullptr, "an effect is addressed by the title of one of its emitters"))
    return false;
  e->destroy();
  return true;
}

std::unique_ptr<EffectGroup> makeEffect(engine::Engine& engine,
                                        const std::vector<std::string>& presets, uint64_t seed) {
  return std::make_unique<EffectGroup>(engine, presets, seed);
}

}  // namespace fx
