#include "tools/webassets/icon.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace webassets {
namespace {

SDL_Texture* load(SDL_Renderer* renderer, const std::string& path) {
  SDL_Texture* texture = IMG_LoadTexture(renderer, path.c_str());
  if (!texture)
    std::fprintf(stderr, "quarrox_webassets: cannot load %s: %s\n", path.c_str(), IMG_GetError());
  return texture;
}

}  // namespace

bool drawIcon(const std::string& assets, const std::string& pngPath, int size, bool maskable) {
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "quarrox_webassets: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Texture* backdrop = load(renderer, assets + "/images/background1@2x.png");
  SDL_Texture* ship = load(renderer, assets + "/images/ship@2x.png");
  SDL_Texture* flame = load(renderer, assets + "/images/thrust.png");
  if (!backdrop || !ship || !flame) return false;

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
  // A maskable icon may be cut to a circle of 80 % of its side: ship and flame stay inside it.
  const int shipSide = size * (maskable ? 40 : 56) / 100;
  SDL_Rect shipTo{(size - shipSide) / 2, size * (maskable ? 24 : 14) / 100, shipSide, shipSide};
  const int flameW = shipSide * 30 / 100;
  const int flameH = flameW * fh * 3 / fw;
  SDL_Rect flameTo{(size - flameW) / 2, shipTo.y + shipSide * 86 / 100, flameW, flameH};
  SDL_RenderCopy(renderer, flame, &flameFrom, &flameTo);
  SDL_RenderCopy(renderer, ship, nullptr, &shipTo);
  SDL_RenderPresent(renderer);

  const bool ok = IMG_SavePNG(canvas, pngPath.c_str()) == 0;
  if (!ok)
    std::fprintf(stderr, "quarrox_webassets: cannot write %s: %s\n", pngPath.c_str(),
                 IMG_GetError());
  SDL_DestroyTexture(flame);
  SDL_DestroyTexture(ship);
  SDL_DestroyTexture(backdrop);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(canvas);
  return ok;
}

}  // namespace webassets
