/*
 * Polls the engine's count of input reports once a second and starts a recording in demo mode once
 * the count has stood still for kDemoIdleMs. The recording is chosen afresh at each try.
 */
#include "game/menu_demo.h"

#include "engine/engine.h"
#include "engine/native_services.h"
#include "game/build_settings.h"
#include "game/game.h"
#include "game/recording_file.h"
#include "game/recording_player.h"
#include "game/score_table_file.h"
#include "game/settings_panel.h"

namespace game {

namespace {

std::shared_ptr<const GameRecording> playable(const std::string& path) {
  LoadedRecording loaded = readRecordingFile(path);
  // The version must match exactly; an unreadable file and a recording from another build both
  // give nullptr, so callers simply try the next one.
  if (!loaded.recording || loaded.recording->version != build::kVersion) return nullptr;
  return std::make_shared<const GameRecording>(std::move(*loaded.recording));
}

}  // namespace

MenuDemo::MenuDemo(Game& g) : g_(g), seen_(g.eng().inputReports()), quietSince_(g.eng().now()) {
  timer_ = g.eng().timer().every(1000, [this] { check(); });
}

void MenuDemo::check() {
  auto& eng = g_.eng();
  // Quiet time starts at the check that notices the input: input at 1200 ms, seen at 2000, lets
  // the demo start at about 32000.
  if (uint64_t reports = eng.inputReports(); reports != seen_) {
    seen_ = reports;
    quietSince_ = eng.now();
    return;
  }
  if (eng.now() - quietSince_ < kDemoIdleMs || g_.watching() || eng.native().alertOpen() ||
      g_.settingsPanel)
    return;
  // Whether it plays or not, the next try is a whole spell later.
  quietSince_ = eng.now();
  if (auto recording = demoRecording(g_)) startPlayback(g_, std::move(recording), PlayMode::Demo);
}

std::shared_ptr<const GameRecording> demoRecording(Game& g) {
  const ScoreTable& table = g.scoreTable.loaded ? g.scoreTable.table : loadScoreTable(g);
  // Table order decides: the first entry that is both watchable and playable wins.
  for (const auto& entry : table) {
    if (!recordingWatchable(g, entry)) continue;
    if (auto r = playable(g.settings.dataDir + "/" + entry.recording)) return r;
  }
  return playable(g.eng().assetPath(kShippedDemo));
}

}  // namespace game
