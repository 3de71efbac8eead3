// The physics step through the engine (sync of objects and bodies both ways, contact
// collection and delivery to listeners) against bare Box2D stepping the same bodies.
// The scene: N circles bouncing in a closed 480 x 320 box without gravity, so the load
// stays the same however many steps run. Prints engine / bare ratios at the end.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/physics_world.h"

namespace {

constexpr double kScale = engine::kPhysicsScale;
constexpr double kWidth = 480, kHeight = 320, kWall = 20, kRadius = 4;

struct Start {
  double x, y, vx, vy;
};

std::vector<Start> starts(int n) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<double> px(kRadius, kWidth - kRadius);
  std::uniform_real_distribution<double> py(kRadius, kHeight - kRadius);
  std::uniform_real_distribution<double> v(-60, 60);
  std::vector<Start> out;
  for (int i = 0; i < n; ++i) out.push_back({px(rng), py(rng), v(rng), v(rng)});
  return out;
}

struct Wall {
  double x, y, w, h;
};
const Wall kWalls[] = {
    {kWidth / 2, -kWall / 2, kWidth + 2 * kWall, kWall},
    {kWidth / 2, kHeight + kWall / 2, kWidth + 2 * kWall, kWall},
    {-kWall / 2, kHeight / 2, kWall, kHeight},
    {kWidth + kWall / 2, kHeight / 2, kWall, kHeight},
};

// The same scene in the engine: display objects with bodies and a collision listener each.
struct EngineScene {
  explicit EngineScene(int n) {
    auto& physics = eng.physics();
    physics.start();
    physics.setGravity(0, 0);
    for (const Wall& w : kWalls) {
      auto r = eng.addRect(eng.stage(), w.x, w.y, w.w, w.h);
      engine::BodyOptions o;
      o.type = engine::BodyType::Static;
      o.friction = 0;
      physics.addBody(r, o);
    }
    for (const Start& s : starts(n)) {
      auto r = eng.addRect(eng.stage(), s.x, s.y, 2 * kRadius, 2 * kRadius);
      engine::BodyOptions o;
      o.radius = kRadius;
      o.friction = 0;
      o.bounce = 1;
      physics.addBody(r, o);
      r->body()->setLinearVelocity(s.vx, s.vy);
      r->addCollisionListener([this](const engine::CollisionEvent&) {
        ++events;
        return true;
      });
    }
  }
  engine::Engine eng;
  int64_t events = 0;
};

struct CountingListener final : b2ContactListener {
  void BeginContact(b2Contact*) override { ++events; }
  void EndContact(b2Contact*) override { ++events; }
  int64_t events = 0;
};

// The same scene in Box2D alone.
struct BareScene {
  explicit BareScene(int n) : world(b2Vec2(0, 0)) {
    world.SetContactListener(&listener);
    for (const Wall& w : kWalls) {
      b2BodyDef def;
      def.position.Set(static_cast<float>(w.x / kScale), static_cast<float>(w.y / kScale));
      b2Body* b = world.CreateBody(&def);
      b2PolygonShape box;
      box.SetAsBox(static_cast<float>(w.w / 2 / kScale), static_cast<float>(w.h / 2 / kScale));
      b2FixtureDef f;
      f.shape = &box;
      f.friction = 0;
      b->CreateFixture(&f);
    }
    for (const Start& s : starts(n)) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(static_cast<float>(s.x / kScale), static_cast<float>(s.y / kScale));
      b2Body* b = world.CreateBody(&def);
      b2CircleShape c;
      c.m_radius = static_cast<float>(kRadius / kScale);
      b2FixtureDef f;
      f.shape = &c;
      f.density = 1;
      f.friction = 0;
      f.restitution = 1;
      b->CreateFixture(&f);
      b->SetLinearVelocity(
          b2Vec2(static_cast<float>(s.vx / kScale), static_cast<float>(s.vy / kScale)));
    }
  }
  b2World world;
  CountingListener listener;
};

constexpr int kWarmUpSteps = 60;

void BM_EngineStep(benchmark::State& state) {
  EngineScene scene(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpSteps; ++i) scene.eng.physics().step();
  for (auto _ : state) scene.eng.physics().step();
  state.counters["deliveries/step"] =
      benchmark::Counter(static_cast<double>(scene.events), benchmark::Counter::kAvgIterations);
}

void BM_EngineFrame(benchmark::State& state) {
  EngineScene scene(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpSteps; ++i) scene.eng.physics().step();
  for (auto _ : state) scene.eng.runUntil(scene.eng.nowUs() + engine::Engine::kFrameUs);
}

void BM_BareStep(benchmark::State& state) {
  BareScene scene(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpSteps; ++i) scene.world.Step(1.0f / 60.0f, 8, 3);
  for (auto _ : state) scene.world.Step(1.0f / 60.0f, 8, 3);
  state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(scene.listener.events),
                                                       benchmark::Counter::kAvgIterations);
}

// A fixed number of steps from the same start, so that the engine and bare Box2D follow the
// very same trajectory (the engine adds no change to the bodies) and meet the same contacts.
void sizes(benchmark::internal::Benchmark* b) {
  b->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
  // The fastest run is the one least disturbed by the rest of the machine.
  b->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}
#define PHYSICS_BENCH(fn)                                   \
  BENCHMARK(fn)->Arg(10)->Iterations(100000)->Apply(sizes); \
  BENCHMARK(fn)->Arg(100)->Iterations(10000)->Apply(sizes); \
  BENCHMARK(fn)->Arg(1000)->Iterations(1000)->Apply(sizes)
PHYSICS_BENCH(BM_BareStep);
PHYSICS_BENCH(BM_EngineStep);
PHYSICS_BENCH(BM_EngineFrame);

// Console output as usual, and the times kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min") {
        times_[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedCPUTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nfastest of 10 runs, ratio to bare Box2D (target <= 1.2 for the step):\n");
    for (const char* n : {"10", "100", "1000"}) {
      double bare = times_["BM_BareStep/" + std::string(n)];
      double step = times_["BM_EngineStep/" + std::string(n)];
      double frame = times_["BM_EngineFrame/" + std::string(n)];
      if (bare <= 0) continue;
      std::printf("  %5s bodies: step %.3f   whole frame %.3f\n", n, step / bare, frame / bare);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of the engine and of bare Box2D run interleaved, so that a busy moment of the
  // machine does not favour one of them; flags given on the command line still win.
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
