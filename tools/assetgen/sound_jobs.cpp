// The list of sound files and how each is finished and written.

#include <cmath>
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
// Below this the music's loops carry nothing but offset and drift.
constexpr double kMusicLowCutHz = 16.0;

enum class Kind { OneShot, Loop, Music };

Stereo padded(const Stereo& s, double before, double after) {
  size_t pre = framesFor(before);
  Stereo out(pre + s.frames() + framesFor(after));
  for (size_t i = 0; i < s.frames(); ++i) out.add(pre + i, s.left[i], s.right[i]);
  return out;
}

// Every cue is levelled by how loud it sounds, not by its peak, so a steady beep
// and a spiky explosion sit together: all lie within 5 LU of each other, the
// explosions at the top, above the shot that repeats under them.
void addSound(JobList& jobs, const std::string& path, double cost, Kind kind, bool mp3,
              std::function<Stereo()> make, double lufs) {
  Output* out = &jobs.output();
  jobs.add({path, cost, [=] {
              Stereo s = make();
              if (kind == Kind::Music) highPassLoop(s, kMusicLowCutHz);
              levelToLoudness(s, lufs, mp3 ? -3.0 : kPeakDb);
              if (kind == Kind::Music) highPassLoop(s, kMusicLowCutHz);
              if (kind == Kind::OneShot) {
                fadeEdges(s, 0.0015, 0.01);
              } else {
                // Already periodic: only choose a quiet seam.
                moveSeamToQuietSpot(s, framesFor(0.03));
              }
              if (mp3) s = padded(s, 0.01, 0.02);  // room for the encoder's ringing
              // Only ever down: the filter may lift a peak a little past the ceiling.
              if (peakOf(s) > std::pow(10.0, (mp3 ? -3.0 : kPeakDb) / 20.0))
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
      jobs, "sound/bgm1.wav", 40, Kind::Music, false, [] { return renderSong(menuTheme()); }, -16);
  addSound(
      jobs, "sound/bgm2.wav", 40, Kind::Music, false, [] { return renderSong(gameTheme()); }, -15);
  addSound(jobs, "sound/beep.wav", 0.1, Kind::OneShot, false, countdownBeep, -17);
  addSound(jobs, "sound/button.mp3", 0.1, Kind::OneShot, true, buttonClick, -16.5);
  addSound(jobs, "sound/fire.wav", 0.1, Kind::OneShot, false, laserShot, -18);
  addSound(jobs, "sound/meteor.wav", 0.5, Kind::OneShot, false, meteorWhoosh, -16);
  addSound(jobs, "sound/energyball4.wav", 0.5, Kind::Loop, false, energyHumLoop, -17);
  addSound(jobs, "sound/thrust.wav", 0.3, Kind::Loop, false, thrustLoop, -18);
  addSound(jobs, "sound/shipEx2.wav", 0.3, Kind::OneShot, false, shipExplosion, -13);
  // The rock's burst in three takes, deeper and longer the bigger the rock.
  addSound(jobs, "sound/asteroidExLarge.wav", 0.2, Kind::OneShot, false, largeRockExplosion, -13);
  addSound(jobs, "sound/asteroidEx3.wav", 0.2, Kind::OneShot, false, rockExplosion, -14);
  addSound(jobs, "sound/asteroidExSmall.wav", 0.2, Kind::OneShot, false, smallRockExplosion, -15);
  addSound(jobs, "sound/metballEx.wav", 0.3, Kind::OneShot, false, bonusExplosion, -14);
  addSound(jobs, "sound/shipBack.wav", 0.1, Kind::OneShot, false, shipBackChime, -17);
}

}  // namespace assetgen
