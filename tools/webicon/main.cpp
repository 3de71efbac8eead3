// Draws the home-screen icon of the browser version from the game's own art: the ship, nose up,
// with its flame, on a square of the game's space backdrop.
//
//   quarrox_webicon ASSETS-DIR OUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

SDL_Texture* load(SDL_Renderer* renderer, const std::string& path) {
  SDL_Texture* texture = IMG_LoadTexture(renderer, path.c_str());
  if (!texture)
    std::fprintf(stderr, "quarrox_webicon: cannot load %s: %s\n", path.c_str(), IMG_GetError());
  return texture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: quarrox_webicon ASSETS-DIR OUT.png SIZE\n", stderr);
    return 2;
  }
  const std::string assets = argv[1];
  const int size = std::atoi(argv[3]);
  if (size < 16 || size > 2048) {
    std::fputs("quarrox_webicon: SIZE must be from 16 to 2048\n", stderr);
    return 2;
  }
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "quarrox_webicon: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Texture* backdrop = load(renderer, assets + "/images/background1@2x.png");
  SDL_Texture* ship = load(renderer, assets + "/images/ship@2x.png");
  SDL_Texture* flame = load(renderer, assets + "/images/thrust.png");
  if (!backdrop || !ship || !flame) return 1;

  // The middle square of the backdrop fills the icon.
  int bw = 0, bh = 0;
  SDL_QueryTexture(backdrop, nullptr, nullptr, &bw, &bh);
  const int side = bw < bh ? bw : bh;
  SDL_Rect from{(bw - side) / 2, (bh - side) / 2, side, side};
  SDL_RenderCopy(renderer, backdrop, &from, nullptr);

  // The flame sheet holds three flames side by side; the middle one goes under the ship.
  int fw = 0, fh = 0;
  SDL_QueryTexture(flame, nullptr, nullptr, &fw, &fh);
  SDL_Rect flameFrom{fw / 3, 0, fw / 3, fh};
  const int shipSide = size * 56 / 100;
  SDL_Rect shipTo{(size - shipSide) / 2, size * 14 / 100, shipSide, shipSide};
  const int flameW = shipSide * 30 / 100;
  const int flameH = flameW * fh * 3 / fw;
  SDL_Rect flameTo{(size - flameW) / 2, shipTo.y + shipSide * 86 / 100, flameW, flameH};
  SDL_RenderCopy(renderer, flame, &flameFrom, &flameTo);
  SDL_RenderCopy(renderer, ship, nullptr, &shipTo);
  SDL_RenderPresent(renderer);

  const bool ok = IMG_SavePNG(canvas, argv[2]) == 0;
  if (!ok) std::fprintf(stderr, "quarrox_webicon: cannot write %s: %s\n", argv[2], IMG_GetError());
  SDL_DestroyTexture(flame);
  SDL_DestroyTexture(ship);
  SDL_DestroyTexture(backdrop);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(canvas);
  return ok ? 0 : 1;
}
