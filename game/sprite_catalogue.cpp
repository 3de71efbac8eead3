/*
 * Turns a constant table into two maps under the same keys, sheets and sequences, from which
 * make() builds sprites. createSpriteStuff() has to run first, as make() finds nothing in empty
 * maps. Sheets are held by shared pointer, so the sprites of one key are handed the same sheet.
 */
#include "game/sprite_catalogue.h"

#include "engine/display_types.h"
#include "engine/engine.h"

namespace game {

namespace {

// One row of the catalogue: the sheet's file and frames, and the sequence that plays it.
struct CatalogueEntry {
  const char* key;
  const char* file;
  int frameWidth, frameHeight, frameCount;
  const char* sequenceName;
  // The run may be shorter than the sheet: "explosion" plays 16 of its 18 frames and "energyBall"
  // 27 of its 30.
  int start, count;
  double time;
  // The explosions have 1 here; a target's explosion is removed after time * max(1, loopCount) ms,
  // so 500 * 1 gives 500 ms.
  int loopCount;
};

// In the order the catalogue is built.
constexpr CatalogueEntry kCatalogue[] = {
    {"large", "images/asteroidgrey.png", 100, 100, 120, "normalRun", 1, 120, 3000, 0},
    {"medium", "images/asteroidMed.png", 46, 46, 100, "normalRun", 1, 100, 3000, 0},
    {"small", "images/asteroidSmall.png", 23, 23, 100, "normalRun", 1, 100, 3000, 0},
    {"meteors", "images/meteor.png", 153, 30, 3, "meteorReg", 1, 3, 150, 0},
    {"explosion", "images/explosion-yellow.png", 64, 72, 18, "explosion", 1, 16, 500, 1},
    {"energyBall", "images/energyball.png", 40, 40, 30, "energyBall", 1, 27, 1500, 0},
    {"thrust", "images/thrust.png", 14, 31, 3, "thrust", 1, 3, 750, 0},
    {"shipEx", "images/shipEx.png", 75, 75, 11, "shipEx", 1, 11, 500, 1},
    {"energyEx", "images/explosion-blue.png", 64, 72, 18, "energyEx", 1, 16, 500, 1},
    {"loader", "images/loader.png", 128, 128, 32, "loader", 1, 32, 1500, 0},
};

}  // namespace

void GameSprites::createSpriteStuff() {
  for (const auto& e : kCatalogue) {
    sheets[e.key] = std::make_shared<const engine::ImageSheet>(
        engine::ImageSheet{e.file, e.frameWidth, e.frameHeight, e.frameCount});
    sequences[e.key] =
        engine::SpriteSequence{e.sequenceName, e.start, e.count, e.time, e.loopCount, "forward"};
  }
}

std::shared_ptr<engine::Sprite> GameSprites::make(engine::Engine& eng, engine::Group& parent,
                                                  const std::string& key) const {
  auto sheet = sheets.find(key);
  auto sequence = sequences.find(key);
  // find() leaves the maps untouched, and an unknown key gives null, which callers must test
  // before use.
  if (sheet == sheets.end() || sequence == sequences.end()) return nullptr;
  return eng.addSprite(parent, sheet->second, sequence->second);
}

}  // namespace game
