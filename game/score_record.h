#pragma once
#include <optional>

#include "nlohmann/json.hpp"

namespace game {

// The score of the current (or last) game, the high score and the saved record: game-wide,
// since the screens after a game show them and the next game starts from them.
struct ScoreRecord {
  nlohmann::json savedData;
  std::optional<double> currentScore, highScore;
  // A higher best another game saved, taken up at the next screen.
  std::optional<double> bestOnDisk;
  // The high score as the current game began, to tell a new best at its end.
  double bestBeforeGame = 0;
  // Set once a scene has put up the score labels: snapshots report the score from then on.
  bool scoreShown = false;
  // The lives the last scene's counter showed when it ended.
  std::optional<int> livesLeft;
};

}  // namespace game
