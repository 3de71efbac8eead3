// Headless frame cost of a running "aurora" effect (step and draw, about 120 live
// particles), against a bare SDL software-renderer loop that clears and draws the same
// quads additively, in the same run. Prints the ratio (aim: at most 1.3).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/engine.h"
#include "fx/effects.h"
#include "game/game_look.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameMs = engine::Engine::kFrameUs / 1000.0;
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
  explicit Running(int w, int h)
      : eng(game::withGameLook({.headless = true, .assetsDir = assetsDir().string()})) {
    eng.setOutputSize(w, h);
    effect = fx::makeEffect(eng, {"aurora"}, 1);
    effect->start("aurora");
    eng.advance(3000);  // past the first two seconds: births and removals balance
  }
  engine::Engine eng;
  std::unique_ptr<fx::EffectGroup> effect;
};

void BM_AuroraFrame(benchmark::State& state) {
  Running run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    run.eng.advance(kFrameMs);
    run.eng.render();
  }
  state.counters["particles"] = static_cast<double>(run.effect->emitter("aurora")->liveParticles());
}

void BM_BareAdditiveQuads(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  // The very quads a running aurora draws.
  std::vector<fx::Particle> ps;
  {
    Running run(w, h);
    ps = run.effect->emitter("aurora")->layer()->particles();
  }
  const float scale = std::min(w / 480.0f, h / 320.0f);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SDL_Surface* img = IMG_Load((assetsDir() / kTexture).string().c_str());
  SDL_Texture* tex = SDL_CreateTextureFromSurface(r, img);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
  SDL_FreeSurface(img);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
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
  }
  state.counters["particles"] = static_cast<double>(ps.size());
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

}  // namespace

BENCHMARK(BM_AuroraFrame)->Args({480, 320})->Args({960, 640})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareAdditiveQuads)->Args({480, 320})->Args({960, 640})->Unit(benchmark::kMicrosecond);

// Prints aurora / bare ratios after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      std::string name = run.benchmark_name();
      std::string size = name.substr(name.find('/') + 1);
      (name.rfind("BM_Aurora", 0) == 0 ? aurora_ : bare_)[size] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& [size, a] : aurora_)
      if (bare_.count(size))
        std::printf("output %s aurora/bare ratio=%.3f (target <= 1.3)\n", size.c_str(),
                    a / bare_[size]);
  }

 private:
  std::map<std::string, double> aurora_, bare_;
};

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
