#include "game/score.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/call_log.h"
#include "engine/display_types.h"
#include "game/game.h"

namespace game {

namespace {

constexpr const char* kRecordFile = "savedData.txt";
constexpr const char* kHighScoreKey = "lastHighScore";

// The record's best, or -1 when it holds no usable one.
double bestIn(const nlohmann::json& record) {
  auto it = record.find(kHighScoreKey);
  if (it == record.end() || !it->is_number()) return -1;
  double best = it->get<double>();
  return std::isfinite(best) && best >= 0 ? best : -1;
}

// A save never lowers the best that the file already holds.
void keepLargerBest(const std::optional<nlohmann::json>& onDisk, nlohmann::json& table) {
  if (!onDisk) return;
  double there = bestIn(*onDisk);
  if (there > bestIn(table)) table[kHighScoreKey] = (*onDisk)[kHighScoreKey];
}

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
  auto& scene = g.scene;
  auto loaded = g.recordStore.load(kRecordFile);
  // A record that cannot be read counts as missing; the table store has already kept an
  // unreadable file aside. A readable table whose high score is not a usable number keeps its
  // other keys and starts the high score again from 0.
  if (loaded && loaded->is_object()) {
    scene.savedData = std::move(*loaded);
  } else {
    scene.savedData = nlohmann::json::object();
  }
  auto it = scene.savedData.find(kHighScoreKey);
  if (it == scene.savedData.end() || !it->is_number() || !(it->get<double>() >= 0)) {
    if (it != scene.savedData.end())
      std::fprintf(stderr, "quarrox: %s holds no usable %s; starting from 0\n", kRecordFile,
                   kHighScoreKey);
    scene.savedData[kHighScoreKey] = 0;
  }
  // A best reached earlier in this run whose save failed (or that had no folder to go to)
  // is kept: the high score never falls while the app runs.
  double best = scene.savedData[kHighScoreKey].get<double>();
  if (scene.highScore && *scene.highScore > best) {
    best = *scene.highScore;
    scene.savedData[kHighScoreKey] = best;
  }
  scene.highScore = best;
}

std::pair<double, double> getScores(const Game& g) {
  return {g.scene.currentScore.value_or(0), g.scene.highScore.value_or(0)};
}

void setScore(Game& g, double score) {
  auto& scene = g.scene;
  scene.currentScore = score;
  if (!scene.highScore) scene.highScore = 0;
  if (*scene.highScore < score) scene.highScore = score;
  if (scene.scoreLabel) scene.scoreLabel->setText(scoreText(*scene.currentScore));
  if (scene.highScoreLabel) scene.highScoreLabel->setText(scoreText(*scene.highScore));
  if (!scene.savedData.is_object()) scene.savedData = nlohmann::json::object();
  // Whole scores are stored as integers so the record reads naturally.
  double high = *scene.highScore;
  if (high == std::floor(high) && std::fabs(high) < 9e15)
    scene.savedData[kHighScoreKey] = static_cast<int64_t>(high);
  else
    scene.savedData[kHighScoreKey] = high;
  auto& eng = g.eng();
  eng.calls().record(eng.now(), "save", {{"file", kRecordFile}, {"record", scene.savedData}});
  // Another game on the same folder may have saved a higher best meanwhile: the file keeps the
  // larger one, and this game takes it up at its next screen.
  auto saved = g.records().save(kRecordFile, scene.savedData, keepLargerBest);
  if (saved) {
    double stored = bestIn(*saved);
    if (stored > *scene.highScore) scene.bestOnDisk = stored;
  }
}

void takeUpBestOnDisk(Game& g) {
  auto& scene = g.scene;
  if (!scene.bestOnDisk) return;
  if (!scene.highScore || *scene.highScore < *scene.bestOnDisk) {
    scene.highScore = *scene.bestOnDisk;
    if (scene.savedData.is_object()) scene.savedData[kHighScoreKey] = *scene.bestOnDisk;
    if (scene.highScoreLabel) scene.highScoreLabel->setText(scoreText(*scene.highScore));
  }
  scene.bestOnDisk.reset();
}

}  // namespace game
