#pragma once
#include "engine/audio.h"
#include "game/sound_catalogue.h"

namespace game {
class Game;

// The audio channels the game uses, one per cue (the three rock sizes each have their own, so
// that explosions of different sizes sound together). A busy channel refuses a new play.
namespace channel {
inline constexpr int kMenuMusic = 1;
inline constexpr int kGameMusic = 2;
inline constexpr int kButtonClick = 4;
inline constexpr int kFire = 5;
inline constexpr int kMeteor = 6;
inline constexpr int kEnergyBall = 7;
inline constexpr int kThrust = 9;
inline constexpr int kShipExplosion = 10;
inline constexpr int kLargeRockExplosion = 11;
inline constexpr int kMediumRockExplosion = 12;
inline constexpr int kSmallRockExplosion = 14;
inline constexpr int kTargetExplosion = 15;
inline constexpr int kCountdownBeep = 16;
inline constexpr int kShipBack = 13;  // a channel of its own, apart from the others' cues
}  // namespace channel

// Every sound the game plays, by what it means.
enum class Cue {
  MenuMusic,
  GameMusic,
  CountdownBeep,
  ButtonClick,
  Fire,
  MeteorCrossing,
  EnergyBallHum,
  Thrust,
  ShipExplosion,
  LargeRockExplosion,
  MediumRockExplosion,
  SmallRockExplosion,
  TargetExplosion,
  ShipBack,
};

// How a cue plays: its sound, its channel, how often and how it comes in.
struct CuePlan {
  engine::AudioHandle Sounds::*sound;
  int channel;
  int loops;      // 0: once; -1: without end
  int fadeInMs;   // 0: at full volume at once
  double volume;  // its channel's volume, set when the sounds are loaded (1: as it is)
};
const CuePlan& cuePlan(Cue cue);
inline int channelOf(Cue cue) { return cuePlan(cue).channel; }

// The one way the game plays a sound: only while sound is enabled, as the plan says.
void playCue(Game& g, Cue cue);

}  // namespace game
