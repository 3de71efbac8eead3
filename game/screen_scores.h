#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/image_button.h"
#include "game/focus_ring.h"
#include "game/score_table.h"
#include "game/screen_flow.h"
#include "game/shown.h"

namespace game {
class Game;

// The table of the ten best games, from the menu's trophy button: a row for each game with its
// rank, initials, score and date, and a watch button when its recording can be played (else
// the row says it cannot be watched); the watch button takes the touches of its whole row.
// The home button goes back to the menu.
class ScoresScreen : public ShownScreen {
 public:
  explicit ScoresScreen(Game& g);
  // Home: on "ended" back to the main menu.
  void homeButtonEvent(const engine::ButtonEvent& event);
  // A row's watch button: on "ended" plays that game's recording.
  void watchButtonEvent(size_t row, const engine::ButtonEvent& event);
  // Plays the row's recorded game, or says in one line why it cannot.
  void watchRow(size_t row);

  // The table as read when the screen opened, best first.
  ScoreTable table;
  // Declared in the reverse of the order they go.
  Shown<engine::Group> buttonGroup;
  Shown<engine::ImageButton> homeButton;
  // One per row; empty where the row cannot be watched.
  std::vector<std::shared_ptr<engine::ImageButton>> watchButtons;
  // A line under the table when a watch could not start (why, in one line).
  Shown<engine::Text> notice;
  Shown<engine::Group> rows;
  Shown<engine::Text> title;
  Shown<engine::Image> background;
  // Home first, then each watch button; Escape and B go home.
  FocusScope focus;

 private:
  void addRows();
  Game& g_;
};

// Builds the table screen (the flow's opener).
std::unique_ptr<ShownScreen> scoresScreen(Game& g);

// The text a row shows where its game cannot be watched (short, so it stays readable at the
// size of the row's other small text).
inline constexpr const char* kCannotWatch = "NO REPLAY";
// The screen's own title, on the stage.
inline constexpr const char* kScoresTitle = "BEST GAMES";

}  // namespace game
