/*
 * Fills the sound handles through one ordered list of closures, which load() runs straight through
 * and a caller of loadSteps() can spread out, with the large and small rock bursts relying on a
 * handle set earlier in the list.
 */
#include "game/sound_catalogue.h"

#include "engine/audio.h"
#include "game/channel_plan.h"

namespace game {

void Sounds::load(engine::Audio& audio) {
  for (auto& step : loadSteps(audio)) step();
}

std::vector<std::function<void()>> Sounds::loadSteps(engine::Audio& audio) {
  engine::Audio* a = &audio;
  auto sound = [this, a](engine::AudioHandle Sounds::*handle, const char* file) {
    // Keeps the bare file pointer, not a copy: the names passed are string literals, which live as
    // long as the program.
    return [this, a, handle, file] { this->*handle = a->loadSound(file); };
  };
  return {
      [this, a] {
        bgm = a->loadStream("sound/bgm1.wav");
        bgm2 = a->loadStream("sound/bgm2.wav");
      },
      sound(&Sounds::countdownBeep, "sound/beep.wav"),
      sound(&Sounds::buttonClick, "sound/button.mp3"),
      sound(&Sounds::fire, "sound/fire.wav"),
      sound(&Sounds::meteorSound, "sound/meteor.wav"),
      [this, a] {
        energyballMove = a->loadSound("sound/energyball4.wav");
        a->setVolume(cuePlan(Cue::EnergyBallHum).volume, channelOf(Cue::EnergyBallHum));
      },
      sound(&Sounds::thrust, "sound/thrust.wav"),
      sound(&Sounds::shipEx, "sound/shipEx2.wav"),
      sound(&Sounds::asteroidEx, "sound/asteroidEx3.wav"),
      sound(&Sounds::metballEx, "sound/metballEx.wav"),
      sound(&Sounds::asteroidExLarge, "sound/asteroidExLarge.wav"),
      [this, a] {
        asteroidExSmall = a->loadSound("sound/asteroidExSmall.wav");
        // Must follow the steps for asteroidEx and asteroidExLarge, since it reads both; if
        // asteroidEx is empty too, the burst's handle stays empty.
        if (!asteroidExLarge) asteroidExLarge = asteroidEx;
        if (!asteroidExSmall) asteroidExSmall = asteroidEx;
      },
      sound(&Sounds::shipBack, "sound/shipBack.wav"),
  };
}

}  // namespace game
