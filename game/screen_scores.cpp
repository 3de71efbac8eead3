#include "game/screen_scores.h"

#include <cmath>

#include "game/channel_plan.h"
#include "game/game.h"
#include "game/score.h"
#include "game/score_table_file.h"
#include "game/screen_common.h"

namespace game {

namespace {
constexpr ScreenButton kHomeButton{
    280, 272, 32, 32, "images/home-button.png", "images/home-button-down.png", "scores_home"};

// Columns: the rank and the score end at their x, the initials and the date are centred.
constexpr double kRankRight = 74, kInitialsX = 118, kScoreRight = 236, kDateX = 304;
constexpr double kWatchX = 396;
constexpr double kHeaderY = 50, kFirstRowY = 68, kRowStep = 19;
constexpr double kWatchSize = 18;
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
  title = textAt(eng, stage, kScoresTitle, kCentreX, 22, kFont, 18, kGold);
  title->setTag("myName", "scoresTitle");
  rows = eng.addGroup(stage);
  // A dark pane under the rows keeps them readable over the picture.
  auto pane = eng.addRect(*rows, kCentreX, 146, 420, 212);
  pane->fillColor = {4, 10, 30, 170};
  pane->strokeColor = {90, 140, 200, 200};
  pane->strokeWidth = 1;
  addRows();
  notice = textAt(eng, stage, "", kCentreX, 262, kSmallFont, 9, kGold);

  buttonGroup = eng.addGroup(stage);
  for (size_t i = 0; i < watchButtons.size(); ++i) {
    if (!recordingWatchable(g, table[i])) continue;
    const double y = kFirstRowY + static_cast<double>(i) * kRowStep;
    ScreenButton watch{
        kWatchX - kWatchSize / 2, y - kWatchSize / 2,       kWatchSize,    kWatchSize,
        "images/button-up.png",   "images/button-down.png", "scores_watch"};
    // The whole row is the watch button's to a finger: a small button alone is hard to hit.
    auto reach = eng.addRect(*buttonGroup, kCentreX, y, 410, kRowStep);
    reach->hasFill = false;
    reach->setTag("myName", "watchRow");
    reach->addTouchListener([this, i](engine::TouchEvent& e) { return onRowTouch(i, e); });
    watchButtons[i] =
        makeScreenButton(eng, *buttonGroup, watch,
                         [this, i](const engine::ButtonEvent& e) { watchButtonEvent(i, e); });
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
    textAt(eng, group, "NO GAMES YET", kCentreX, 130, kFont, 14, kPale);
    textAt(eng, group, "a game that scores takes its place here", kCentreX, 156, kSmallFont, 11,
           kDim);
    return;
  }
  textEndingAt(eng, group, "RANK", kRankRight, kHeaderY, kSmallFont, 9, kDim);
  textAt(eng, group, "NAME", kInitialsX, kHeaderY, kSmallFont, 9, kDim);
  textEndingAt(eng, group, "SCORE", kScoreRight, kHeaderY, kSmallFont, 9, kDim);
  textAt(eng, group, "DATE", kDateX, kHeaderY, kSmallFont, 9, kDim);
  textAt(eng, group, "WATCH", kWatchX, kHeaderY, kSmallFont, 9, kDim);
  for (size_t i = 0; i < table.size(); ++i) {
    const auto& e = table[i];
    const double y = kFirstRowY + static_cast<double>(i) * kRowStep;
    const engine::Color colour = i == 0 ? kGold : kPale;
    textEndingAt(eng, group, std::to_string(i + 1), kRankRight, y, kFont, 11, colour)
        ->setTag("myName", "rank");
    textAt(eng, group, e.initials, kInitialsX, y, kFont, 11, colour)->setTag("myName", "initials");
    textEndingAt(eng, group, scoreText(e.score), kScoreRight, y, kFont, 11, colour)
        ->setTag("myName", "score");
    textAt(eng, group, e.date, kDateX, y, kSmallFont, 9, colour)->setTag("myName", "date");
    if (!recordingWatchable(g_, e))
      textAt(eng, group, kCannotWatch, kWatchX, y, kSmallFont, 7, kDim)
          ->setTag("myName", "cannotWatch");
  }
}

void ScoresScreen::homeButtonEvent(const engine::ButtonEvent& event) {
  if (event.phase != engine::ButtonPhase::Ended) return;
  playCue(g_, Cue::ButtonClick);
  g_.flow.moveOn(Screen::Scores, Cause::Home);
}

bool ScoresScreen::onRowTouch(size_t row, engine::TouchEvent& e) {
  auto& router = g_.eng().input();
  if (e.phase == engine::TouchPhase::Began) {
    router.setFocus(e.target, e.id);
    return true;
  }
  if (e.phase == engine::TouchPhase::Moved) return true;
  router.setFocus(nullptr, e.id);
  // A touch that ends on its row, not one that slid away to another (the rows stand unmoved
  // and unturned on the stage).
  const auto* t = e.target;
  if (e.phase == engine::TouchPhase::Ended && t && std::fabs(e.x - t->x) <= t->width() / 2 &&
      std::fabs(e.y - t->y) <= t->height() / 2)
    watchRow(row);
  return true;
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
