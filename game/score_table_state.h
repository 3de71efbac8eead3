#pragma once
#include <optional>
#include <string>

#include "game/score_table.h"

namespace game {

// The table of best games as this run knows it: game-wide, since the game-over screen and the
// table screen show it and every game that ends may enter it.
struct ScoreTableState {
  ScoreTable table;
  bool loaded = false;  // "scores.json" has been read this run
  // The initials the player used last ("" until known: the table's newest entry gives them).
  std::string initials;
  // The entry the game just over made, while the game-over screen may still change its
  // initials; nothing when that game did not enter the table.
  std::optional<ScoreEntry> lastEntry;
};

}  // namespace game
