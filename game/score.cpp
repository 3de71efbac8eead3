#include "game/score.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/call_log.h"
#include "engine/display_types.h"
#include "game/game.h"
#include "game/scene.h"

namespace game {

namespace {

constexpr const char* kRecordFile = "savedData.txt";
constexpr const char* kHighScoreKey = "lastHighScore";

}  // namespace

std::string scoreText(double score) {
  char buf[64];
  if (std::isfinite(score) && score == std::floor(score))
    std::snprintf(buf, sizeof buf, "%.0f", score);
  else
    std::snprintf(buf, sizeof buf, "%.15g", score);
  return buf;
}

void loadSavedRecord(Game& g) {
  auto& record = g.record;
  // A save still on its way to the disk is part of what was last saved.
  g.records().flush();
  auto loaded = g.recordStore.load(kRecordFile);
  // A record that cannot be read counts as missing; the table store has already kept an
  // unreadable file aside. A readable table whose high score is not a usable number keeps its
  // other keys and starts the high score again from 0.
  if (loaded && loaded->is_object()) {
    record.savedData = std::move(*loaded);
  } else {
    record.savedData = nlohmann::json::object();
  }
  auto it = record.savedData.find(kHighScoreKey);
  if (it == record.savedData.end() || !it->is_number() || !(it->get<double>() >= 0)) {
    if (it != record.savedData.end())
      std::fprintf(stderr, "quarrox: %s holds no usable %s; starting from 0\n", kRecordFile,
                   kHighScoreKey);
    record.savedData[kHighScoreKey] = 0;
  }
  // A best reached earlier in this run whose save failed (or that had no folder to go to)
  // is kept: the high score never falls while the app runs.
  double best = record.savedData[kHighScoreKey].get<double>();
  if (record.highScore && *record.highScore > best) {
    best = *record.highScore;
    record.savedData[kHighScoreKey] = best;
  }
  record.highScore = best;
}

namespace {

void recordScore(Game& g, double score) {
  auto& record = g.record;
  record.currentScore = score;
  if (!record.highScore) record.highScore = 0;
  if (*record.highScore < score) record.highScore = score;
}

void saveRecord(Game& g) {
  auto& record = g.record;
  if (!record.savedData.is_object()) record.savedData = nlohmann::json::object();
  // Whole scores are stored as integers so the record reads naturally.
  double high = *record.highScore;
  if (high == std::floor(high) && std::fabs(high) < 9e15)
    record.savedData[kHighScoreKey] = static_cast<int64_t>(high);
  else
    record.savedData[kHighScoreKey] = high;
  auto& eng = g.eng();
  eng.calls().record(eng.now(), "save", {{"file", kRecordFile}, {"record", record.savedData}});
  g.records().save(kRecordFile, record.savedData);
}

}  // namespace

std::pair<double, double> getScores(const Game& g) {
  return {g.record.currentScore.value_or(0), g.record.highScore.value_or(0)};
}

void setScore(Game& g, double score) {
  if (auto* scene = g.scene()) return setScore(*scene, score);
  recordScore(g, score);
  saveRecord(g);
}

void setScore(GameScene& scene, double score) {
  auto& record = scene.game.record;
  recordScore(scene.game, score);
  if (scene.scoreLabel) scene.scoreLabel->setText(scoreText(*record.currentScore));
  if (scene.highScoreLabel) scene.highScoreLabel->setText(scoreText(*record.highScore));
  saveRecord(scene.game);
}

}  // namespace game
