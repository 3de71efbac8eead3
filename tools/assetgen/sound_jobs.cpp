// The list of sound files and how each is finished and written.

#include <functional>
#include <string>

#include "tools/assetgen/art.h"
#include "tools/assetgen/audio.h"
#include "tools/assetgen/loop_sounds.h"
#include "tools/assetgen/sound_fx.h"
#include "tools/assetgen/themes.h"

namespace assetgen {
namespace {

// Loudest sample of every file, in dBFS: under the -1 dBFS ceiling with room
// for the MP3 encoder's overshoot.
constexpr double kPeakDb = -1.5;

enum class Kind { OneShot, Loop };

Stereo padded(const Stereo& s, double before, double after) {
  size_t pre = framesFor(before);
  Stereo out(pre + s.frames() + framesFor(after));
  for (size_t i = 0; i < s.frames(); ++i) out.add(pre + i, s.left[i], s.right[i]);
  return out;
}

void addSound(JobList& jobs, const std::string& path, double cost, Kind kind, bool mp3,
              std::function<Stereo()> make, double musicRmsDb = 0) {
  Output* out = &jobs.output();
  jobs.add({path, cost, [=] {
              Stereo s = make();
              if (musicRmsDb < 0) levelWithSoftLimit(s, musicRmsDb, 0.6);
              if (kind == Kind::Loop) {
                // Already periodic: only choose a quiet seam.
                moveSeamToQuietSpot(s, framesFor(0.03));
              } else {
                fadeEdges(s, 0.0015, 0.01);
              }
              if (mp3) s = padded(s, 0.01, 0.02);  // room for the encoder's ringing
              normalizeTo(s, mp3 ? -3.0 : kPeakDb);
              if (mp3)
                writeMp3(*out, path, s);
              else
                writeWav(*out, path, s);
            }});
}

}  // namespace

void addAllSounds(JobList& jobs) {
  addSound(
      jobs, "sound/bgm1.wav", 40, Kind::Loop, false, [] { return renderSong(menuTheme()); }, -15.5);
  addSound(
      jobs, "sound/bgm2.wav", 40, Kind::Loop, false, [] { return renderSong(gameTheme()); }, -14.0);
  addSound(jobs, "sound/beep.wav", 0.1, Kind::OneShot, false, countdownBeep);
  addSound(jobs, "sound/button.mp3", 0.1, Kind::OneShot, true, buttonClick);
  addSound(jobs, "sound/fire.wav", 0.1, Kind::OneShot, false, laserShot);
  addSound(jobs, "sound/meteor.wav", 0.5, Kind::OneShot, false, meteorWhoosh);
  addSound(jobs, "sound/energyball4.wav", 0.5, Kind::Loop, false, energyHumLoop);
  addSound(jobs, "sound/thrust.wav", 0.3, Kind::Loop, false, thrustLoop);
  addSound(jobs, "sound/shipEx2.wav", 0.3, Kind::OneShot, false, shipExplosion);
  addSound(jobs, "sound/asteroidEx3.wav", 0.2, Kind::OneShot, false, rockExplosion);
  addSound(jobs, "sound/metballEx.wav", 0.3, Kind::OneShot, false, bonusExplosion);
}

}  // namespace assetgen
