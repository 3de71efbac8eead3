// Headless frame cost of rotated sprites drawn through the engine, against a bare SDL
// software-renderer loop that draws the same sprites, in the same run.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "bench/ratio_reporter.h"
#include "engine/display_types.h"
#include "engine/engine.h"
#include "game/game_look.h"

namespace fs = std::filesystem;

namespace {

// The directory is built once per process, inside the static's initialiser on the first call. Both
// benchmarks read rock.png from it, so engine and bare loop draw the same pixels. It sits at a
// fixed path under the temp directory, and a later run writes the image again.
const fs::path& assetsDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "quarrox_bench_render";
    fs::create_directories(d / "images");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    // The top byte is alpha, 0xFF, so each pixel is opaque.
    SDL_FillRect(s, nullptr, 0xFF8090A0);
    IMG_SavePNG(s, (d / "images/rock.png").string().c_str());
    SDL_FreeSurface(s);
    return d;
  }();
  return dir;
}

void BM_EngineSprites(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  engine::Engine eng(game::withGameLook({.headless = true, .assetsDir = assetsDir().string()}));
  auto sheet =
      std::make_shared<engine::ImageSheet>(engine::ImageSheet{"images/rock.png", 100, 100, 1});
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  for (int i = 0; i < n; ++i) {
    auto s = eng.addSprite(eng.stage(), sheet, {"run", 1, 1, 1000, 0});
    // These position formulas and the starting angle must match those in BM_BareSdlSprites, or the
    // ratio compares different pictures. Sprite 13 wraps to x = 481 % 480 = 1 and y = 689 % 320 =
    // 49.
    s->x = (i * 37) % 480;
    s->y = (i * 53) % 320;
    s->rotation = i * 7.0 + 1;
    s->play();
    sprites.push_back(s);
  }
  for (auto _ : state) {
    // Turning is timed here as it is in the bare loop, so both sides pay for it.
    for (auto& s : sprites) s->rotation += 1;
    eng.render();
  }
}

void BM_BareSdlSprites(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 480, 320, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SDL_Surface* img = IMG_Load((assetsDir() / "images/rock.png").string().c_str());
  SDL_Texture* tex = SDL_CreateTextureFromSurface(r, img);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  SDL_FreeSurface(img);
  std::vector<double> rot(n);
  for (int i = 0; i < n; ++i) rot[i] = i * 7.0 + 1;
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (int i = 0; i < n; ++i) {
      rot[i] += 1;
      // Subtracting half of 100 turns a centre into a top-left corner: sprite 1, centred at (37,
      // 53), gets (-13, 3). The null centre passed below makes SDL rotate about the middle of dst.
      SDL_FRect dst{static_cast<float>((i * 37) % 480 - 50),
                    static_cast<float>((i * 53) % 320 - 50), 100, 100};
      SDL_SetTextureAlphaMod(tex, 255);
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_Rect src{0, 0, 100, 100};  // the frame of a one-frame sheet, as a sprite draws it
      SDL_RenderCopyExF(r, tex, &src, &dst, rot[i], nullptr, SDL_FLIP_NONE);
    }
  }
  // Texture first, then its renderer, then the surface the renderer draws into.
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

}  // namespace

// Keep both argument lists equal, since ratios are paired by sprite count.
BENCHMARK(BM_EngineSprites)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSdlSprites)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Engine / bare ratios of wall time after the runs.
int main(int argc, char** argv) {
  return bench::runWithSummary(argc, argv, [](const bench::RunResults& r) {
    for (const auto& n : bench::argsOf(r, "BM_EngineSprites"))
      std::printf("sprites=%s engine/bare ratio=%.3f\n", n.c_str(),
                  bench::ratioOf(r, "BM_EngineSprites", "BM_BareSdlSprites", n,
                                 &bench::RunResult::realTime));
  });
}
