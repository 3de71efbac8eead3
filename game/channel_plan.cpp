/*
 * Ties each cue to its sound, channel, looping, fade-in and volume in one constant table, and
 * plays cues from it. The table's order is checked at compile time, so a lookup is a plain array
 * index by the cue's number. Playing a cue first checks that sound is wanted, then hands the
 * plan's values to the audio engine.
 */
#include "game/channel_plan.h"

#include "game/game.h"
#include "game/recording_player.h"

namespace game {

namespace {

struct PlanEntry {
  Cue cue;
  CuePlan plan;
};

// Sounds are named by member pointer, so the table stays constant while the handles live in the
// game's own Sounds.
constexpr PlanEntry kPlan[] = {
    {Cue::MenuMusic, {&Sounds::bgm, channel::kMenuMusic, -1, 0, 1}},
    {Cue::GameMusic, {&Sounds::bgm2, channel::kGameMusic, -1, 0, 1}},
    {Cue::CountdownBeep, {&Sounds::countdownBeep, channel::kCountdownBeep, 0, 0, 1}},
    {Cue::ButtonClick, {&Sounds::buttonClick, channel::kButtonClick, 0, 0, 1}},
    {Cue::Fire, {&Sounds::fire, channel::kFire, 0, 0, 1}},
    {Cue::MeteorCrossing, {&Sounds::meteorSound, channel::kMeteor, 0, 2000, 1}},
    {Cue::EnergyBallHum, {&Sounds::energyballMove, channel::kEnergyBall, -1, 2000, 0.3}},
    {Cue::Thrust, {&Sounds::thrust, channel::kThrust, 0, 0, 1}},
    {Cue::ShipExplosion, {&Sounds::shipEx, channel::kShipExplosion, 0, 0, 1}},
    {Cue::LargeRockExplosion, {&Sounds::asteroidExLarge, channel::kLargeRockExplosion, 0, 0, 1}},
    {Cue::MediumRockExplosion, {&Sounds::asteroidEx, channel::kMediumRockExplosion, 0, 0, 1}},
    {Cue::SmallRockExplosion, {&Sounds::asteroidExSmall, channel::kSmallRockExplosion, 0, 0, 1}},
    {Cue::TargetExplosion, {&Sounds::metballEx, channel::kTargetExplosion, 0, 0, 1}},
    {Cue::ShipBack, {&Sounds::shipBack, channel::kShipBack, 0, 0, 1}},
};

constexpr bool planIsInCueOrder() {
  // Fire, for example, must stand at index 4; at 3 the build stops.
  for (size_t i = 0; i < std::size(kPlan); ++i)
    if (static_cast<size_t>(kPlan[i].cue) != i) return false;
  return true;
}
static_assert(planIsInCueOrder(), "one entry per cue, in the order of the cues");

}  // namespace

const CuePlan& cuePlan(Cue cue) { return kPlan[static_cast<size_t>(cue)].plan; }

void playCue(Game& g, Cue cue) {
  // The player may be null, which does not silence the cue.
  if (!g.settings.soundEnabled || (g.player && g.player->silent())) return;
  const CuePlan& p = cuePlan(cue);
  // The plan's volume is not passed here, so changing it needs the channel set again.
  g.eng().audio().play(g.sounds.*p.sound, p.channel, p.loops, p.fadeInMs);
}

}  // namespace game
