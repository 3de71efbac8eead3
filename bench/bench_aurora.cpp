// Headless frame cost of a running "aurora" effect (step and draw, about 120 live particles) on
// SDL's software renderer, in the same run:
//   - as the engine draws it: at a quarter of a pixel per content unit (120 x 80 for the whole
//     content area), added on in one stretched copy;
//   - as the engine drew it before: every streak at full resolution;
//   - a bare SDL loop that clears and draws the same quads at full resolution;
//   - a bare SDL loop that draws them into a target of the engine's size and adds that on.
// Each with linear and with nearest filtering (the window on the software renderer uses
// nearest), into a surface of the window's pixel layout. Prints the engine's figure against
// each of the others.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bench/ratio_reporter.h"
#include "engine/engine.h"
#include "engine/texture_cache.h"
#include "fx/effects.h"
#include "game/game_look.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameMs = engine::Engine::kFrameUs / 1000.0;
// The pixel layout of a window's surface on X11: everything draws into it as in the window,
// the reduced target's stretch and add onto it included.
constexpr uint32_t kWindowFormat = SDL_PIXELFORMAT_XRGB8888;
const char* kTexture = "fx/textures/texture-5.png";

// The generated assets when they are built, else a folder with a stand-in texture.
const fs::path& assetsDir() {
  static const fs::path dir = [] {
    fs::path built = QUARROX_TEST_ASSETS;
    if (fs::exists(built / kTexture)) return built;
    fs::path d = fs::temp_directory_path() / "quarrox_bench_aurora";
    fs::create_directories(d / "fx/textures");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    IMG_SavePNG(s, (d / kTexture).string().c_str());
    SDL_FreeSurface(s);
    return d;
  }();
  return dir;
}

struct Running {
  Running(int w, int h, bool smooth, double pixelsPerUnit = 0.25)
      : eng(game::withGameLook({.headless = true,
                                .assetsDir = assetsDir().string(),
                                .surfaceFormat = kWindowFormat})) {
    eng.setOutputSize(w, h);
    eng.textures().setSmoothScaling(smooth);
    effect = fx::makeEffect(eng, {"aurora"}, 1);
    effect->start("aurora");
    effect->emitter("aurora")->layer()->pixelsPerUnit = pixelsPerUnit;
    eng.advance(3000);  // past the first two seconds: births and removals balance
  }
  engine::Engine eng;
  std::unique_ptr<fx::EffectGroup> effect;
};

void auroraFrames(benchmark::State& state, double pixelsPerUnit) {
  Running run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
              state.range(2) != 0, pixelsPerUnit);
  for (auto _ : state) {
    run.eng.advance(kFrameMs);
    run.eng.render();
  }
  state.counters["particles"] = static_cast<double>(run.effect->emitter("aurora")->liveParticles());
}

void BM_AuroraFrame(benchmark::State& state) { auroraFrames(state, 0.25); }
void BM_AuroraFullResolution(benchmark::State& state) { auroraFrames(state, 0); }

// The bare loops: the very quads a running aurora draws, at full resolution or into a target
// of 1/reduction the size that is then added on, stretched with linear filtering.
void bareQuads(benchmark::State& state, bool reduced) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  bool smooth = state.range(2) != 0;
  int reduction = reduced ? static_cast<int>(std::lround(std::min(w / 480.0, h / 320.0) * 4)) : 1;
  std::vector<fx::Particle> ps;
  {
    Running run(w, h, smooth);
    ps = run.effect->emitter("aurora")->layer()->particles();
  }
  int tw = (w + reduction - 1) / reduction, th = (h + reduction - 1) / reduction;
  const float scale = std::min(w / 480.0f, h / 320.0f) / static_cast<float>(reduction);
  SDL_Surface* output = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kWindowFormat);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(output);
  SDL_Texture* small = reduction > 1 ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888,
                                                         SDL_TEXTUREACCESS_TARGET, tw, th)
                                     : nullptr;
  if (small) {
    SDL_SetTextureBlendMode(small, SDL_BLENDMODE_ADD);
    SDL_SetTextureScaleMode(small, SDL_ScaleModeLinear);
  }
  SDL_Surface* img = IMG_Load((assetsDir() / kTexture).string().c_str());
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Texture* tex = SDL_CreateTextureFromSurface(r, argb);
  SDL_SetTextureScaleMode(tex, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(img);
  for (auto _ : state) {
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (small) {
      SDL_SetRenderTarget(r, small);
      SDL_RenderClear(r);
    }
    for (auto& p : ps) {
      p.x += p.vx > 0 ? 0.001 : -0.001;  // keep the loop honest, stay on screen
      float ph = static_cast<float>(p.height * p.yScale);
      SDL_FRect dst{static_cast<float>(p.x - p.width / 2) * scale,
                    static_cast<float>(p.y - ph) * scale, static_cast<float>(p.width) * scale,
                    ph * scale};
      SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::lround(255 * p.alpha)));
      SDL_SetTextureColorMod(tex, p.tint.r, p.tint.g, p.tint.b);
      SDL_RenderCopyF(r, tex, nullptr, &dst);
    }
    if (small) {
      SDL_SetRenderTarget(r, nullptr);
      SDL_RenderCopy(r, small, nullptr, nullptr);
    }
  }
  state.counters["particles"] = static_cast<double>(ps.size());
  if (small) SDL_DestroyTexture(small);
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(output);
}

void BM_BareFullResolution(benchmark::State& state) { bareQuads(state, false); }
void BM_BareReducedTarget(benchmark::State& state) { bareQuads(state, true); }

void sizes(benchmark::internal::Benchmark* b) {
  for (int smooth : {1, 0}) b->Args({480, 320, smooth})->Args({960, 640, smooth});
}

}  // namespace

BENCHMARK(BM_AuroraFrame)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AuroraFullResolution)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFullResolution)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareReducedTarget)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// With QUARROX_AURORA_PNG=DIR set, writes the same frame drawn both ways at both sizes, to
// look at side by side, instead of timing.
bool writePictures() {
  const char* dir = std::getenv("QUARROX_AURORA_PNG");
  if (!dir) return false;
  for (auto [w, h] : {std::pair{480, 320}, std::pair{960, 640}})
    for (double ppu : {0.25, 0.0}) {
      Running run(w, h, true, ppu);
      std::string name = std::string(dir) + "/aurora-" + std::to_string(w) + "x" +
                         std::to_string(h) + (ppu > 0 ? "-reduced.png" : "-full.png");
      if (!run.eng.saveScreenshot(name)) std::fprintf(stderr, "cannot write %s\n", name.c_str());
    }
  return true;
}

// The engine's aurora against the others after the runs, matched by arguments. The ratios are
// of processor time, which a busy shared machine disturbs far less than the wall clock.
int main(int argc, char** argv) {
  if (writePictures()) return 0;
  return bench::runWithSummary(argc, argv, [](const bench::RunResults& r) {
    for (const auto& args : bench::argsOf(r, "BM_AuroraFrame")) {
      auto ratio = [&](const char* other) {
        return bench::ratioOf(r, "BM_AuroraFrame", other, args);
      };
      std::printf(
          "aurora %s (w/h/linear): vs full resolution ratio=%.3f (goal <= 0.15), vs bare full "
          "resolution ratio=%.3f, vs bare reduced target ratio=%.3f\n",
          args.c_str(), ratio("BM_AuroraFullResolution"), ratio("BM_BareFullResolution"),
          ratio("BM_BareReducedTarget"));
    }
  });
}
