#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fx/emitter.h"

namespace engine {
class Engine;
}

namespace fx {

// A group of emitters made from a list of preset names, each addressed by its title.
// Making it creates every emitter's layer at once; nothing is born until start.
class EffectGroup {
 public:
  // An unknown preset name is reported on stderr and left out. The seed makes the
  // emitters' random numbers (each emitter gets its own stream from it).
  EffectGroup(engine::Engine& engine, const std::vector<std::string>& presets, uint64_t seed);

  // Contract (engine/contract.h): an emitter has that title. Unchecked, a title none has does
  // nothing and gives false.
  bool start(const std::string& title);
  bool stop(const std::string& title);
  bool destroy(const std::string& title);

  Emitter* emitter(const std::string& title);
  size_t size() const { return emitters_.size(); }

 private:
  std::vector<std::unique_ptr<Emitter>> emitters_;
};

std::unique_ptr<EffectGroup> makeEffect(engine::Engine& engine,
                                        const std::vector<std::string>& presets, uint64_t seed);

}  // namespace fx
