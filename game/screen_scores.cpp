#include "game/screen_scores.h"

#include <algorithm>
#include <utility>

#include "game/channel_plan.h"
#include "game/game.h"
#include "game/score.h"
#include "game/score_table_file.h"
#include "game/screen_common.h"

namespace game {

namespace {
constexpr ScreenButton kHomeButton{
    280,           272,           32, 32, "images/home-button.png", "images/home-button-down.png",
    "scores_home", kGrowRightDown};

// Ten rows in two columns of five (the first five on the left), each row tall enough to be a
// thumb's target as a whole: a tap anywhere on a watchable row watches it. In a row: the rank,
// the initials with the date under them, the score (and under it whether the game cannot be
// watched), and the watch button. Positions are from the column's left edge.
constexpr size_t kRowsPerColumn = 5;
constexpr double kColumnLeft[] = {14, 250};
constexpr double kColumnWidth = 216;
constexpr double kRankRight = 28, kInitialsX = 70, kScoreRight = 168, kWatchX = 194;
constexpr double kCannotWatchRight = 212;
constexpr double kTitleY = 19, kHeaderY = 40, kFirstRowY = 66;
constexpr double kRowStep = kMinHitSize + 2, kRowHeight = kMinHitSize;
constexpr double kUpperLine = -6, kLowerLine = 9;
constexpr double kWatchSize = 24;
constexpr double kNoticeY = 264;
constexpr const char* kFont = "space age";
constexpr const char* kSmallFont = "ui-regular";
constexpr engine::Color kGold{255, 226, 140, 255};
constexpr engine::Color kPale{191, 230, 255, 255};
constexpr engine::Color kDim{140, 170, 200, 255};

std::shared_ptr<engine::Text> textAt(engine::Engine& eng, engine::Group& parent,
                                     const std::string& s, double x, double y, const char* font,
                                     double size, engine::Color colour) {
  auto t = eng.addText(parent, s, x, y, font, size);
  t->setFillColor(colour);
  return t;
}

// A text whose right edge stands at x.
std::shared_ptr<engine::Text> textEndingAt(engine::Engine& eng, engine::Group& parent,
                                           const std::string& s, double x, double y,
                                           const char* font, double size, engine::Color colour) {
  auto t = textAt(eng, parent, s, x, y, font, size, colour);
  t->x = x - t->width() / 2;
  return t;
}
// Where a row stands: its column's left edge and its middle line.
std::pair<double, double> rowPlace(size_t row) {
  const size_t column = row / kRowsPerColumn;
  return {kColumnLeft[column], kFirstRowY + static_cast<double>(row % kRowsPerColumn) * kRowStep};
}
}  // namespace

ScoresScreen::ScoresScreen(Game& g)
    : table(loadScoreTable(g)),
      focus(g,
            [this] {
              playCue(g_, Cue::ButtonClick);
              g_.flow.moveOn(Screen::Scores, Cause::Home);
            }),
      g_(g) {
  auto& eng = g.eng();
  auto& stage = eng.stage();
  background = eng.addNaturalImage(stage, "images/background-free.png", kCentreX, kCentreY);
  title = textAt(eng, stage, kScoresTitle, kCentreX, kTitleY, kFont, 18, kGold);
  title->setTag("myName", "scoresTitle");
  rows = eng.addGroup(stage);
  addRows();
  notice = textAt(eng, stage, "", kCentreX, kNoticeY, kSmallFont, 9, kGold);

  buttonGroup = eng.addGroup(stage);
  for (size_t i = 0; i < watchButtons.size(); ++i) {
    if (!recordingWatchable(g, table[i])) continue;
    const auto [left, y] = rowPlace(i);
    // The button is drawn at the row's right end; it takes the touches of its whole row.
    const double half = kWatchSize / 2, reach = (kRowHeight - kWatchSize) / 2;
    ScreenButton watch{left + kWatchX - half,
                       y - half,
                       kWatchSize,
                       kWatchSize,
                       "images/button-up.png",
                       "images/button-down.png",
                       "scores_watch",
                       {kWatchX - half, reach, kColumnWidth - kWatchX - half, reach}};
    const size_t row = i;
    watchButtons[i] =
        makeScreenButton(eng, *buttonGroup, watch,
                         [this, row](const engine::ButtonEvent& e) { watchButtonEvent(row, e); });
  }
  homeButton = makeScreenButton(eng, *buttonGroup, kHomeButton,
                                [this](const engine::ButtonEvent& e) { homeButtonEvent(e); });
  focus.add(homeButton);
  for (const auto& watch : watchButtons)
    if (watch) focus.add(watch);
}

void ScoresScreen::addRows() {
  auto& eng = g_.eng();
  auto& group = *rows;
  watchButtons.assign(table.size(), nullptr);
  if (table.empty()) {
    auto pane = eng.addRect(group, kCentreX, 140, 420, 200);
    pane->fillColor = {4, 10, 30, 170};
    pane->strokeColor = {90, 140, 200, 200};
    pane->strokeWidth = 1;
    textAt(eng, group, "NO GAMES YET", kCentreX, 130, kFont, 14, kPale);
    textAt(eng, group, "a game that scores takes its place here", kCentreX, 156, kSmallFont, 11,
           kDim);
    return;
  }
  const size_t columns = (table.size() + kRowsPerColumn - 1) / kRowsPerColumn;
  for (size_t c = 0; c < columns; ++c) {
    const double left = kColumnLeft[c];
    // A dark pane under each column, as tall as its rows, keeps them readable over the picture.
    const size_t inColumn = std::min(kRowsPerColumn, table.size() - c * kRowsPerColumn);
    const double top = kHeaderY - 9;
    const double bottom =
        kFirstRowY + static_cast<double>(inColumn - 1) * kRowStep + kRowHeight / 2 + 3;
    auto pane = eng.addRect(group, left + kColumnWidth / 2, (top + bottom) / 2, kColumnWidth + 8,
                            bottom - top);
    pane->fillColor = {4, 10, 30, 170};
    pane->strokeColor = {90, 140, 200, 200};
    pane->strokeWidth = 1;
    // Centred over the rank numbers, so it stays inside the pane.
    textAt(eng, group, "RANK", left + kRankRight - 9, kHeaderY, kSmallFont, 9, kDim);
    textAt(eng, group, "NAME", left + kInitialsX, kHeaderY, kSmallFont, 9, kDim);
    textEndingAt(eng, group, "SCORE", left + kScoreRight, kHeaderY, kSmallFont, 9, kDim);
    textAt(eng, group, "WATCH", left + kWatchX, kHeaderY, kSmallFont, 9, kDim);
  }
  for (size_t i = 0; i < table.size(); ++i) {
    const auto& e = table[i];
    const auto [left, y] = rowPlace(i);
    const engine::Color colour = i == 0 ? kGold : kPale;
    // Each row stands on a faint plate of its own, the size of the area it takes touches on.
    auto plate = eng.addRect(group, left + kColumnWidth / 2, y, kColumnWidth, kRowHeight);
    plate->fillColor = {40, 80, 140, 60};
    plate->setTag("myName", "row");
    textEndingAt(eng, group, std::to_string(i + 1), left + kRankRight, y, kFont, 14, colour)
        ->setTag("myName", "rank");
    textAt(eng, group, e.initials, left + kInitialsX, y + kUpperLine, kFont, 12, colour)
        ->setTag("myName", "initials");
    textAt(eng, group, e.date, left + kInitialsX, y + kLowerLine, kSmallFont, 9, colour)
        ->setTag("myName", "date");
    textEndingAt(eng, group, scoreText(e.score), left + kScoreRight, y + kUpperLine, kFont, 12,
                 colour)
        ->setTag("myName", "score");
    if (!recordingWatchable(g_, e))
      textEndingAt(eng, group, kCannotWatch, left + kCannotWatchRight, y + kLowerLine, kSmallFont,
                   9, kDim)
          ->setTag("myName", "cannotWatch");
  }
}

void ScoresScreen::homeButtonEvent(const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return;
  playCue(g_, Cue::ButtonClick);
  g_.flow.moveOn(Screen::Scores, Cause::Home);
}

void ScoresScreen::watchButtonEvent(size_t row, const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return;
  watchRow(row);
}

void ScoresScreen::watchRow(size_t row) {
  if (row >= table.size()) return;
  playCue(g_, Cue::ButtonClick);
  // On success the recorded game takes the screen (and this screen is gone); else the reason
  // it cannot be watched stays on this screen.
  std::string problem = watchEntry(g_, table[row]);
  if (!problem.empty() && g_.flow.shown<ScoresScreen>() == this) notice->setText(problem);
}

std::unique_ptr<ShownScreen> scoresScreen(Game& g) { return std::make_unique<ScoresScreen>(g); }

}  // namespace game
