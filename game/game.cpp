#include "game/game.h"

#include "game/build_settings.h"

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
    : engine_(std::make_unique<engine::Engine>(std::move(engineOptions))),
      records_(std::make_unique<kit::RecordWriter>(s.dataDir)),
      settings(std::move(s)) {}

Game::~Game() = default;

}  // namespace game
