#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/display_types.h"
#include "engine/sprite_sheet.h"

namespace game {

// `gameSprites`: the ten image sheets and the one sequence that plays each, by key.
struct GameSprites {
  std::map<std::string, std::shared_ptr<const engine::ImageSheet>> sheets;
  std::map<std::string, engine::SpriteSequence> sequences;

  // Fills both tables; called once at start-up.
  void createSpriteStuff();
  // A sprite of the key's sheet and sequence in `parent` (not yet playing).
  std::shared_ptr<engine::Sprite> make(engine::Engine& eng, engine::Group& parent,
                                       const std::string& key) const;
};

}  // namespace game
