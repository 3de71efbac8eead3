#include "game/game.h"

#include "game/build_settings.h"
#include "game/game_look.h"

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
      settings(std::move(s)) {}

Game::~Game() = default;

}  // namespace game
