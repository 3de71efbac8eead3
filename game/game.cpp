#include "game/game.h"

#include "game/build_settings.h"
#include "game/game_look.h"
#include "game/scene.h"

namespace game {

GameSettings GameSettings::fromBuild() {
  GameSettings s;
  s.freeStoreId = build::kFreeStoreId;
  s.fullStoreId = build::kFullStoreId;
  s.adIds["Android"] = build::kAdIdAndroid;
  s.adServer = build::kAdServer;
  return s;
}

Game::Game(GameSettings s, engine::EngineOptions engineOptions)
    : engine_(std::make_unique<engine::Engine>(withGameLook(std::move(engineOptions)))),
      settings(std::move(s)) {
  // The writer saves through the run's one record store, so a failing disk is reported once
  // whichever thread meets it. With no data folder nothing is saved.
  kit::RecordWriter::WriteFn write;
  if (!settings.dataDir.empty()) {
    write = [this](const std::string& fileName, const nlohmann::json& table) {
      return recordStore.save(fileName, table);
    };
  }
  records_ = std::make_unique<kit::RecordWriter>(std::move(write));
}

GameScene* Game::scene() const { return flow.shown<GameScene>(); }

// The writer drains what is waiting into the record store, so it goes before the store does.
Game::~Game() { records_.reset(); }

}  // namespace game
