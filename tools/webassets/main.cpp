// Prepares the game's generated assets for the browser version (scripts/web.sh runs it):
//
//   quarrox_webassets icon ASSETS-DIR OUT.png SIZE [maskable]   the home-screen icon
//   quarrox_webassets music IN.wav OUT               the music as MP3, a smaller download
//   quarrox_webassets effect IN.wav OUT               a sound effect as MP3, its length kept
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/webassets/icon.h"
#include "tools/webassets/music.h"

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  const bool maskable = argc == 6 && std::string(argv[5]) == "maskable";
  if (what == "icon" && (argc == 5 || maskable)) {
    const int size = std::atoi(argv[4]);
    if (size < 16 || size > 2048) {
      std::fputs("quarrox_webassets: SIZE must be from 16 to 2048\n", stderr);
      return 2;
    }
    return webassets::drawIcon(argv[2], argv[3], size, maskable) ? 0 : 1;
  }
  if (what == "music" && argc == 4) return webassets::compressMusic(argv[2], argv[3]) ? 0 : 1;
  if (what == "effect" && argc == 4) return webassets::compressEffect(argv[2], argv[3]) ? 0 : 1;
  std::fputs(
      "usage: quarrox_webassets icon ASSETS-DIR OUT.png SIZE [maskable]\n"
      "       quarrox_webassets music IN.wav OUT\n"
      "       quarrox_webassets effect IN.wav OUT\n",
      stderr);
  return 2;
}
