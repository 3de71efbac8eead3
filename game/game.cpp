#include "game/game.h"

#include "game/build_settings.h"
#include "game/game_look.h"
#include "game/recording_player.h"
#include "game/scene.h"
#include "game/settings_panel.h"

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
  records_ = std::make_unique<kit::RecordWriter>(recordStore);
}

int64_t Game::wallClockSeconds() const {
  return player ? player->wallClockSeconds() : engine_->wallClockSeconds();
}

double Game::gameClockMs() const { return player ? player->gameClockMs() : engine_->now(); }

GameScene* Game::scene() const { return flow.shown<GameScene>(); }

// The writer finishes its flushes through the record store, so it goes before the store does.
Game::~Game() {
  settingsPanel.reset();
  records_.reset();
}

}  // namespace game
