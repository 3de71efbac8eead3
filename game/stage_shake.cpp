#include "game/stage_shake.h"

#include "game/random.h"

namespace game {

namespace {
constexpr double kShakeMoveMs = 100;
}

engine::DisplayPtr StageShake::moved() {
  if (!still_) return eng_.stagePtr();
  if (!standIn_) standIn_ = std::make_shared<engine::Group>(eng_);
  return standIn_;
}

void StageShake::shakeScreen(double stageX, double stageY, bool still) {
  // A shake that starts while another is under way takes over from it and brings the stage
  // back to where it rested before the first one, never to a point in the middle of a shake.
  if (!shakeHome && !still) shakeHome = std::make_pair(stageX, stageY);
  shakeMove.reset();
  still_ = still;

  double x1 = rng_.range(5, 10);
  double y1 = rng_.range(5, 10);
  shakeMove = eng_.transition().to(
      moved(),
      {.values = {.x = x1, .y = y1}, .time = kShakeMoveMs, .onComplete = [this] { secondMove(); }});
}

void StageShake::secondMove() {
  double x2 = -rng_.range(5, 10);
  double y2 = -rng_.range(5, 10);
  shakeMove = eng_.transition().to(
      moved(),
      {.values = {.x = x2, .y = y2}, .time = kShakeMoveMs, .onComplete = [this] { backHome(); }});
}

// Back at once.
void StageShake::backHome() {
  // A still shake leaves the stage as it is, unless it took over from one that moved it.
  const bool moving = !still_ || shakeHome;
  auto home = shakeHome.value_or(std::make_pair(0.0, 0.0));
  shakeHome.reset();
  shakeMove.reset();
  if (!moving) return;
  auto& stage = eng_.stage();
  stage.x = home.first;
  stage.y = home.second;
}

}  // namespace game
