#pragma once
#include <string>
#include <utility>

namespace game {
class Game;
class GameScene;

// Loads "savedData.txt" into `savedData` (a fresh record when missing or damaged) and sets
// `highScore` from it, or keeps the higher best already reached in this run.
void loadSavedRecord(Game& g);
// The current score and the high score (0 before the first).
std::pair<double, double> getScores(const Game& g);
// Sets the score (the high score with it) and saves the record; the open scene's labels show
// both.
void setScore(Game& g, double score);
void setScore(GameScene& scene, double score);
// A higher best that a save found on disk (another game on the same folder) becomes this
// game's high score; called as each screen opens.
void takeUpBestOnDisk(Game& g);
// A score as the labels show it: plain decimal digits, no separators, no fraction for whole
// numbers.
std::string scoreText(double score);

}  // namespace game
