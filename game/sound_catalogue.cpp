#include "game/sound_catalogue.h"

#include "engine/audio.h"
#include "game/channel_plan.h"

namespace game {

void Sounds::load(engine::Audio& audio) {
  bgm = audio.loadStream("sound/bgm1.wav");
  bgm2 = audio.loadStream("sound/bgm2.wav");
  countdownBeep = audio.loadSound("sound/beep.wav");
  buttonClick = audio.loadSound("sound/button.mp3");
  fire = audio.loadSound("sound/fire.wav");
  meteorSound = audio.loadSound("sound/meteor.wav");
  energyballMove = audio.loadSound("sound/energyball4.wav");
  audio.setVolume(cuePlan(Cue::EnergyBallHum).volume, channelOf(Cue::EnergyBallHum));
  thrust = audio.loadSound("sound/thrust.wav");
  shipEx = audio.loadSound("sound/shipEx2.wav");
  asteroidEx = audio.loadSound("sound/asteroidEx3.wav");
  metballEx = audio.loadSound("sound/metballEx.wav");
  asteroidExLarge = audio.loadSound("sound/asteroidExLarge.wav");
  asteroidExSmall = audio.loadSound("sound/asteroidExSmall.wav");
  if (!asteroidExLarge) asteroidExLarge = asteroidEx;
  if (!asteroidExSmall) asteroidExSmall = asteroidEx;
  shipBack = audio.loadSound("sound/shipBack.wav");
}

}  // namespace game
