#include "game/score.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/call_log.h"
#include "engine/display_types.h"
#include "game/game.h"
#include "game/scene.h"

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

void recordScore(Game& g, double score);
void saveRecord(Game& g);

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

std::pair<double, double> getScores(const Game& g) {
  return {g.record.currentScore.value_or(0), g.record.highScore.value_or(0)};
}

void setScore(Game& g, double score) {
  if (auto* open = g.scene()) return setScore(*open, score);
  recordScore(g, score);
  saveRecord(g);
}

void setScore(GameScene& open, double score) {
  Game& g = open.game;
  recordScore(g, score);
  if (open.scoreLabel) open.scoreLabel->setText(scoreText(*g.record.currentScore));
  if (open.highScoreLabel) open.highScoreLabel->setText(scoreText(*g.record.highScore));
  saveRecord(g);
}

namespace {

void recordScore(Game& g, double score) {
  auto& record = g.record;
  record.currentScore = score;
  if (!record.highScore) record.highScore = 0;
  if (*record.highScore < score) record.highScore = score;
}

void saveRecord(Game& g) {
  if (g.watching()) return;  // a recorded game's score is never the player's record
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
  // Another game on the same folder may have saved a higher best meanwhile: the file keeps the
  // larger one, and this game takes it up at its next screen.
  auto saved = g.records().save(kRecordFile, record.savedData, keepLargerBest);
  if (saved) {
    double stored = bestIn(*saved);
    if (stored > *record.highScore) record.bestOnDisk = stored;
  }
}

}  // namespace

void takeUpBestOnDisk(Game& g) {
  auto& record = g.record;
  if (!record.bestOnDisk || g.watching()) return;
  if (!record.highScore || *record.highScore < *record.bestOnDisk) {
    record.highScore = *record.bestOnDisk;
    if (record.savedData.is_object()) record.savedData[kHighScoreKey] = *record.bestOnDisk;
    if (auto* open = g.scene(); open && open->highScoreLabel)
      open->highScoreLabel->setText(scoreText(*record.highScore));
  }
  record.bestOnDisk.reset();
}

}  // namespace game
