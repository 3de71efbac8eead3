// Headless cost of drawing a realistic game frame through the engine (the real scene: starfield
// and background, ship, HUD labels and controls, 20 rocks, 10 bullets, a meteor and an energy
// ball), against a bare SDL loop that draws the very same textures at the very same places, in
// the same run, with the same filtering. The bare loop is written as plain SDL code at its best:
// textures in the output's format, opaque images kept without alpha and copied without blending.
// Prints engine / bare for each size and filtering.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "engine/font_cache.h"
#include "engine/texture_cache.h"
#include "fx/particle_layer.h"
#include "game/asteroid.h"
#include "game/game.h"
#include "game/hit_effects.h"
#include "game/scene.h"
#include "game/score.h"
#include "game/targets.h"

namespace {

// The pixel layout of a window's surface on X11: both loops draw the way the window draws.
constexpr uint32_t kWindowFormat = SDL_PIXELFORMAT_XRGB8888;

struct FrameArgs {
  int width, height;
  bool smooth;
};

FrameArgs argsOf(const benchmark::State& state) {
  return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0};
}

// A game with its scene built and busy, headless at the given output size. The rocks are
// turned to varied angles unless `asInPlay` (in play they never turn: their bodies do not
// spin).
std::unique_ptr<game::Game> busyScene(const FrameArgs& a, bool asInPlay = false) {
  game::GameSettings settings;
  settings.showSplash = false;
  settings.soundEnabled = false;
  auto g =
      std::make_unique<game::Game>(settings, engine::EngineOptions{.headless = true,
                                                                   .assetsDir = QUARROX_TEST_ASSETS,
                                                                   .surfaceFormat = kWindowFormat});
  auto& eng = g->eng();
  eng.setOutputSize(a.width, a.height);
  eng.textures().setSmoothScaling(a.smooth);
  g->gameSprites.createSpriteStuff();
  eng.physics().start();
  game::loadSavedRecord(*g);
  g->flow.open(game::Screen::Scene);
  auto& scene = *g->scene();
  const game::RockSize sizes[] = {game::RockSize::Large, game::RockSize::Medium,
                                  game::RockSize::Small};
  for (int i = static_cast<int>(scene.asteroidSet.size()); i < 20; ++i) {
    auto rock = game::createAsteroid(scene, 30 + (i * 83) % 420, 30 + (i * 47) % 260, sizes[i % 3]);
    rock->sprite->body()->setLinearVelocity(20 + i, 10 - i);
    if (!asInPlay) rock->sprite->rotation = i * 17.0;
    scene.asteroidSet.push_back(rock);
  }
  for (int i = 0; i < 10; ++i)
    eng.addNaturalImage(*scene.content, "images/shot.png", 40 + i * 40, 150 + (i % 3) * 20);
  game::spawnMeteor(*g);
  game::spawnEnergyBall(*g);
  eng.advance(500);
  return g;
}

void BM_EngineGameFrame(benchmark::State& state) {
  auto g = busyScene(argsOf(state));
  for (auto _ : state) g->eng().render();
}

// The same frame with the rocks unturned, as play draws them: what the window's processor
// time per frame in play is made of.
void BM_EngineGameFrameAsInPlay(benchmark::State& state) {
  auto g = busyScene(argsOf(state), true);
  for (auto _ : state) g->eng().render();
}

// The same with three rocks just shot (one of each size): their debris, flashes and points at
// their first frame, the flashes at their brightest.
void BM_EngineGameFrameWithHits(benchmark::State& state) {
  auto g = busyScene(argsOf(state), true);
  auto& scene = *g->scene();
  game::showRockHit(scene, 120, 100, game::RockSize::Large, 20);
  game::showRockHit(scene, 300, 200, game::RockSize::Medium, 50);
  game::showRockHit(scene, 400, 80, game::RockSize::Small, 100);
  for (auto _ : state) g->eng().render();
}

// A ship hit's shake in a game long under way: the backdrop's pictures were let go long ago
// (only its cached picture is drawn), then the stage moves for two frames and comes back.
// Timed: the two shaken frames and the first one back home. Counters: the images held at rest
// and right after the shake, in MiB.
void BM_EngineShakeFrames(benchmark::State& state) {
  auto g = busyScene(argsOf(state), true);
  auto& eng = g->eng();
  auto rest = [&] {
    for (int i = 0; i < 240; ++i) eng.render();  // past the time images idle are let go
  };
  rest();
  const double atRest = static_cast<double>(eng.textures().heldBytes()) / (1 << 20);
  double afterShake = 0;
  for (auto _ : state) {
    for (auto [x, y] : {std::pair{7.3, 6.1}, std::pair{-8.2, -5.4}, std::pair{0.0, 0.0}}) {
      eng.stage().x = x;
      eng.stage().y = y;
      eng.render();
    }
    state.PauseTiming();
    afterShake = static_cast<double>(eng.textures().heldBytes()) / (1 << 20);
    rest();
    state.ResumeTiming();
  }
  state.counters["heldMiB_atRest"] = atRest;
  state.counters["heldMiB_afterShake"] = afterShake;
}

// One draw of the bare loop, worked out once from the scene.
struct BareDraw {
  SDL_Texture* texture = nullptr;
  bool hasSrc = false;
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  Uint8 alpha = 255;
  SDL_Color tint{255, 255, 255, 255};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  bool fill = false;  // a plain rectangle in `tint`
};

// The scene flattened into plain SDL calls, with its textures made the way bare code makes
// them.
class BareFrame {
 public:
  BareFrame(SDL_Renderer* r, game::Game& g, bool smooth) : r_(r), g_(g), smooth_(smooth) {
    auto& eng = g.eng();
    lb_ = eng.letterbox();
    walk(eng.stage(), eng.stage().localTransform(), 1.0);
  }
  ~BareFrame() {
    for (auto& [name, t] : files_) SDL_DestroyTexture(t.texture);
    for (SDL_Texture* t : texts_) SDL_DestroyTexture(t);
  }
  void draw() const {
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    for (const BareDraw& d : draws_) {
      if (d.fill) {
        SDL_SetRenderDrawBlendMode(r_, d.blend);
        SDL_SetRenderDrawColor(r_, d.tint.r, d.tint.g, d.tint.b, d.alpha);
        SDL_RenderFillRectF(r_, &d.dst);
        continue;
      }
      SDL_SetTextureAlphaMod(d.texture, d.alpha);
      SDL_SetTextureColorMod(d.texture, d.tint.r, d.tint.g, d.tint.b);
      SDL_SetTextureBlendMode(d.texture, d.blend);
      if (d.angle == 0 && d.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(r_, d.texture, d.hasSrc ? &d.src : nullptr, &d.dst);
      else
        SDL_RenderCopyExF(r_, d.texture, d.hasSrc ? &d.src : nullptr, &d.dst, d.angle, nullptr,
                          d.flip);
    }
  }
  size_t size() const { return draws_.size(); }

 private:
  struct File {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;
  };

  const File* file(const std::string& name) {
    auto it = files_.find(name);
    if (it != files_.end()) return it->second.texture ? &it->second : nullptr;
    File f;
    std::string path = std::string(QUARROX_TEST_ASSETS) + "/" + name;
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
      f.w = s->w;
      f.h = s->h;
      f.opaque = true;
      for (int y = 0; y < s->h && f.opaque; ++y)
        for (int x = 0; x < s->w; ++x)
          if ((static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] >> 24) != 255) {
            f.opaque = false;
            break;
          }
      if (f.opaque) {  // no alpha channel: copied, and rotated, in one pass
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_XRGB8888, 0);
        SDL_FreeSurface(s);
        s = rgb;
      }
      f.texture = SDL_CreateTextureFromSurface(r_, s);
      SDL_SetTextureScaleMode(f.texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      SDL_FreeSurface(s);
    }
    return files_.emplace(name, f).first->second.texture ? &files_[name] : nullptr;
  }

  void add(SDL_Texture* tex, const SDL_Rect* src, double left, double top, double w, double h,
           const engine::Transform& world, double alpha, engine::Color tint,
           engine::BlendMode blend, bool opaque) {
    engine::Transform dev{lb_.scale, 0, 0, lb_.scale, lb_.offsetX, lb_.offsetY};
    engine::Transform t = dev * world;
    double sx = t.scaleX(), sy = t.scaleY(), cx, cy;
    t.apply(left + w / 2, top + h / 2, cx, cy);
    double dw = w * std::fabs(sx), dh = h * std::fabs(sy);
    BareDraw d;
    d.texture = tex;
    if (src) {
      d.hasSrc = true;
      d.src = *src;
    }
    d.dst = {static_cast<float>(cx - dw / 2), static_cast<float>(cy - dh / 2),
             static_cast<float>(dw), static_cast<float>(dh)};
    d.angle = std::fabs(t.rotationDeg()) < 1e-9 ? 0 : t.rotationDeg();
    d.flip = sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    d.alpha = static_cast<Uint8>(std::clamp(alpha * tint.a, 0.0, 255.0));
    d.tint = {tint.r, tint.g, tint.b, 255};
    d.blend = blend == engine::BlendMode::Add ? SDL_BLENDMODE_ADD
              : opaque && d.alpha == 255      ? SDL_BLENDMODE_NONE
                                              : SDL_BLENDMODE_BLEND;
    if (alpha > 0) draws_.push_back(d);
  }

  void walk(engine::Group& group, const engine::Transform& world, double parentAlpha) {
    double a = parentAlpha * group.alpha;
    if (a <= 0) return;
    for (const auto& child : group.children()) {
      if (!child->isVisible) continue;
      engine::Transform w = world * child->localTransform();
      leaf(*child, w, a);
    }
  }

  void leaf(engine::DisplayObject& o, const engine::Transform& w, double a) {
    if (auto* grp = dynamic_cast<engine::Group*>(&o)) return walk(*grp, w, a);
    double oa = a * o.alpha;
    if (auto* img = dynamic_cast<engine::Image*>(&o)) {
      std::string name = img->file();
      if (img->fixedSize() && lb_.useHiRes()) {
        std::string hi = engine::TextureCache::hiResName(name);
        if (file(hi)) name = hi;
      }
      if (const File* f = file(name))
        add(f->texture, nullptr, -img->width() * o.anchorX, -img->height() * o.anchorY,
            img->width(), img->height(), w, oa, o.tint, o.blendMode, f->opaque);
    } else if (auto* sp = dynamic_cast<engine::Sprite*>(&o)) {
      const auto& sheet = sp->sheet();
      if (const File* f = file(sheet.file)) {
        int cols = std::max(1, f->w / sheet.frameWidth), fr = sp->frame() - 1;
        SDL_Rect src{(fr % cols) * sheet.frameWidth, (fr / cols) * sheet.frameHeight,
                     sheet.frameWidth, sheet.frameHeight};
        add(f->texture, &src, -sheet.frameWidth * o.anchorX, -sheet.frameHeight * o.anchorY,
            sheet.frameWidth, sheet.frameHeight, w, oa, o.tint, o.blendMode, f->opaque);
      }
    } else if (auto* tx = dynamic_cast<engine::Text*>(&o)) {
      if (tx->text().empty() || tx->width() <= 0) return;
      double scale = lb_.scale * std::max(std::fabs(o.xScale), std::fabs(o.yScale));
      TTF_Font* font =
          g_.eng().fonts().get(tx->font(), static_cast<int>(std::lround(tx->fontSize() * scale)));
      SDL_Surface* s =
          font ? TTF_RenderUTF8_Blended(font, tx->text().c_str(), {255, 255, 255, 255}) : nullptr;
      if (!s) return;
      SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
      SDL_FreeSurface(s);
      texts_.push_back(t);
      engine::Color c = tx->fillColor();
      add(t, nullptr, -tx->width() * o.anchorX, -tx->height() * o.anchorY, tx->width(),
          tx->height(), w, oa, c, o.blendMode, false);
    } else if (auto* rc = dynamic_cast<engine::Rect*>(&o)) {
      if (!rc->hasFill) return;
      BareDraw d;
      d.fill = true;
      double x0, y0, x1, y1;
      engine::Transform dev{lb_.scale, 0, 0, lb_.scale, lb_.offsetX, lb_.offsetY};
      (dev * w).apply(-rc->width() * o.anchorX, -rc->height() * o.anchorY, x0, y0);
      (dev * w).apply(rc->width() * (1 - o.anchorX), rc->height() * (1 - o.anchorY), x1, y1);
      d.dst = {static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1)),
               static_cast<float>(std::fabs(x1 - x0)), static_cast<float>(std::fabs(y1 - y0))};
      d.tint = {rc->fillColor.r, rc->fillColor.g, rc->fillColor.b, 255};
      d.alpha = static_cast<Uint8>(std::clamp(oa * rc->fillColor.a, 0.0, 255.0));
      d.blend = o.blendMode == engine::BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
      if (oa > 0) draws_.push_back(d);
    } else if (auto* pl = dynamic_cast<fx::ParticleLayer*>(&o)) {
      if (const File* f = file(pl->texture()))
        for (const fx::Particle& p : pl->particles()) {
          double h = p.height * p.yScale;
          if (p.alpha > 0 && h > 0)
            add(f->texture, nullptr, p.x - p.width / 2, p.y - h, p.width, h, w, oa * p.alpha,
                p.tint, engine::BlendMode::Add, false);
        }
    }
  }

  SDL_Renderer* r_;
  game::Game& g_;
  bool smooth_;
  engine::Letterbox lb_;
  std::map<std::string, File> files_;
  std::vector<SDL_Texture*> texts_;
  std::vector<BareDraw> draws_;
};

void BM_BareGameFrame(benchmark::State& state) {
  FrameArgs a = argsOf(state);
  auto g = busyScene(a);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, a.width, a.height, 32, kWindowFormat);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  {
    BareFrame frame(r, *g, a.smooth);
    for (auto _ : state) frame.draw();
    state.counters["draws"] = static_cast<double>(frame.size());
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int smooth : {0, 1})
    b->Args({480, 320, smooth})->Args({640, 480, smooth})->Args({960, 640, smooth});
}

}  // namespace

BENCHMARK(BM_EngineGameFrame)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareGameFrame)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineGameFrameAsInPlay)
    ->Args({640, 480, 0})
    ->Args({960, 640, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineShakeFrames)->Args({960, 640, 0})->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineGameFrameWithHits)
    ->Args({640, 480, 0})
    ->Args({960, 640, 0})
    ->Unit(benchmark::kMicrosecond);

// Engine / bare after the runs, matched by size and filtering. The ratios are of processor
// time, which a busy shared machine disturbs far less than the wall clock.
int main(int argc, char** argv) {
  return bench::runWithSummary(argc, argv, [](const bench::RunResults& r) {
    for (const auto& args : bench::argsOf(r, "BM_EngineGameFrame"))
      std::printf("game frame %s (w/h/linear) engine/bare ratio=%.3f (goal <= 1.15)\n",
                  args.c_str(), bench::ratioOf(r, "BM_EngineGameFrame", "BM_BareGameFrame", args));
  });
}
