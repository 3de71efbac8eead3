#pragma once
#include <utility>

namespace game {
class Game;

// Loads "savedData.txt" into `savedData` (a fresh record when missing or damaged) and sets
// `highScore` from it, or keeps the higher best already reached in this run.
void loadSavedRecord(Game& g);
// The current score and the high score, read back from their labels.
std::pair<double, double> getScores(Game& g);
void setScore(Game& g, double score);

}  // namespace game
