#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_client.h"
#include "engine/engine.h"
#include "game/action_bindings.h"
#include "game/focus_ring.h"
#include "game/game_recorder.h"
#include "game/game_recording.h"
#include "game/play_input_state.h"
#include "game/player_settings.h"
#include "game/random.h"
#include "game/score_record.h"
#include "game/score_table_state.h"
#include "game/screen_flow.h"
#include "game/sound_catalogue.h"
#include "game/spawn_state.h"
#include "game/sprite_catalogue.h"
#include "game/stage_shake.h"
#include "kit/record_writer.h"
#include "kit/table_store.h"

namespace game {
class GameScene;
class RecordingPlayer;
class SettingsPanel;

// Settings fixed when the game starts.
struct GameSettings {
  bool showSplash = true;
  bool soundEnabled = true;
  int startingLives = 3;
  std::string freeStoreId;                   // Android package of this free edition
  std::string fullStoreId;                   // Android package of the full edition
  std::map<std::string, std::string> adIds;  // advert identifier table, keyed by platform
  std::string adServer;                      // house-advert server "host:port" or ""
  std::string dataDir;                       // folder of the saved record ("" = no saving)
  // The calm version of the game's own effects, where the player has not chosen (the platform
  // may ask for it): no shake, no blinking of the ship, slower blinks elsewhere, a dim and slow
  // flash on a rock hit.
  bool reduceMotion = false;
  static GameSettings fromBuild();  // the values supplied with the build
};

// One game: its engine, the game-wide state (settings, random generator, catalogues, score
// record, stage shake, spawn timetables, advertising client, device controls, pause) and the
// flow with the screen that is up. A screen's own objects and work live in the screen and end
// with it; only game-wide work (the timetables, the targets, the pause, the device listener)
// captures the game, and it dies with the engine. Nothing is global, so a process can run
// many games side by side.
class Game {
 public:
  Game(GameSettings settings, engine::EngineOptions engineOptions);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Start-up: runs the module once, top to bottom.
  void start();
  // The same start-up as steps to run in their order, before the first frame (start() runs
  // them at once): a page runs one per task, so that no one of them holds the browser long.
  std::vector<std::function<void()>> startSteps();

  engine::Engine& eng() { return *engine_; }
  // The screen that is up (the one opened last).
  Screen currentScreen() const { return flow.current(); }
  // The game scene when it is the screen that is up, else nullptr.
  GameScene* scene() const;
  // Saves the record (in its file at once; flushed to disk on its own thread).
  kit::RecordWriter& records() { return *records_; }
  // A recorded game is playing (or about to): nothing is saved or recorded meanwhile.
  bool watching() const { return player != nullptr; }
  // The wall clock in whole seconds, and the game clock in ms, as the game in play sees them
  // (a recorded one its own).
  int64_t wallClockSeconds() const;
  double gameClockMs() const;

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<kit::RecordWriter> records_;

 public:
  GameSettings settings;
  // The player's own settings ("settings.json"), read at start-up.
  PlayerSettings playerSettings;
  // The saved record's folder, kept for the run so that a failing save is reported once.
  kit::TableStore recordStore{settings.dataDir};
  Random rng;
  GameSprites gameSprites;
  Sounds sounds;
  ScoreRecord record;
  // The table of the ten best games ("scores.json"), read when first needed.
  ScoreTableState scoreTable;
  StageShake shake{*engine_, rng};
  SpawnState spawn;
  // The advertising client, made at the first advert break and kept for the whole run.
  std::unique_ptr<ads::AdsClient> adsClient;
  // The keys and pad buttons of the play controls (the player's own, once settings are read).
  ActionBindings bindings;
  // Keys and the pad on the screens' buttons, and the kind of input used last. Before the
  // pause and the flow, whose scopes close into it when they go.
  FocusRing focus{*this};
  DeviceControlState devices;
  PauseState pause;
  // Records each game as it is played; the last one finished is kept for the game-over
  // screen to save with its score (saveFinishedRecording).
  GameRecorder recorder;
  std::shared_ptr<const GameRecording> finishedRecording;
  // The recorded game playing in the scene, if any, and the score the last one ended with
  // (nothing when it was left early).
  std::unique_ptr<RecordingPlayer> player;
  std::optional<double> playbackScore;
  // The screen that is up. Declared after what it uses, so the open screen ends before it.
  ScreenFlow flow{*this};
  // The settings panel while it is open over the screen (or the pause); it ends first.
  std::unique_ptr<SettingsPanel> settingsPanel;
};

}  // namespace game
