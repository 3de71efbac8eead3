#include "game/score.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/call_log.h"
#include "engine/display_types.h"
#include "game/game.h"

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
  auto& scene = g.scene;
  // A save still on its way to the disk is part of what was last saved.
  g.records().flush();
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
  g.records().save(kRecordFile, scene.savedData);
}

}  // namespace game
