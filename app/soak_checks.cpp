#include "app/soak_checks.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/soak_screens.h"
#include "app/trace_node.h"
#include "engine/call_log.h"
#include "engine/printable_text.h"
#include "game/game.h"
#include "game/scene.h"

namespace app {
namespace {

std::string number(double v) { return traceNumber(v).dump(); }

}  // namespace

SoakChecks::SoakChecks(game::Game& g, std::string recordPath)
    : g_(g), recordPath_(std::move(recordPath)) {}

std::string SoakChecks::afterFrame() {
  // A watched game (from the table, the menu's demo) is not one the soak played.
  if (auto* scene = g_.scene(); scene && !g_.watching() && scene->sceneGroup->alive() &&
                                lastScene_.lock() != scene->sceneGroup) {
    lastScene_ = scene->sceneGroup;
    ++games_;
  }

  std::string problem = checkScreens(g_.eng().stage(), g_.currentScreen());
  if (!problem.empty()) return problem;

  // A watched game shows the best as it stood when that game was played; the game's own
  // comes back when it ends.
  if (const auto& high = g_.record.highScore; high && !g_.watching()) {
    if (*high < bestHighScore_)
      return "the high score fell from " + number(bestHighScore_) + " to " + number(*high);
    bestHighScore_ = *high;
  }

  // The record is read again whenever the game has saved it since the last frame; the calls
  // are taken, so the log never grows over a long run.
  // Only saves of the record count (the player's settings are saved beside it).
  const std::string recordName = std::filesystem::path(recordPath_).filename().string();
  bool saved = false;
  for (const auto& c : g_.eng().calls().take())
    if (c.call == "save" && c.args.is_object() && c.args.value("file", "") == recordName)
      saved = true;
  return saved ? checkRecord() : "";
}

std::string SoakChecks::checkRecord() {
  g_.records().flush();  // the record as the game last saved it
  std::ifstream in(recordPath_, std::ios::binary);
  if (!in)
    return "the saved record " + engine::printableText(recordPath_) + " is missing after a save";
  std::stringstream text;
  text << in.rdbuf();
  auto record = nlohmann::json::parse(text.str(), nullptr, false);
  if (record.is_discarded() || !record.is_object())
    return "the saved record does not parse as a table: " + text.str().substr(0, 200);
  auto it = record.find("lastHighScore");
  if (it == record.end() || !it->is_number())
    return "the saved record has no lastHighScore number: " + record.dump();
  double high = it->get<double>();
  if (high < bestRecord_)
    return "the saved high score fell from " + number(bestRecord_) + " to " + number(high);
  bestRecord_ = high;
  return "";
}

}  // namespace app
