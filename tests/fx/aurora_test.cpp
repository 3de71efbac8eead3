/*
 * Runs the "aurora" emitter inside a headless-style test engine and checks its particles frame by
 * frame against exact counts, ranges and curves. The fixture makes an effect group with a fixed
 * seed, takes the emitter from it and reads particles straight from the emitter's layer. Time
 * moves only when a test advances the engine, so a birth, a drift step or a death can be tied to a
 * given frame. The tests follow the emitter from made through started and stopped to destroyed,
 * and the last two make their own engine to vary the seed and the preset list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "fx/effects.h"
#include "tests/support/contract_death.h"
#include "tests/support/engine_options.h"

namespace fx {
namespace {

constexpr double kFrameMs = engine::Engine::kFrameUs / 1000.0;

// A test starts with the emitter made but not started.
class AuroraTest : public ::testing::Test {
 protected:
  AuroraTest() : effect(makeEffect(eng, {"aurora"}, 42)), aurora(effect->emitter("aurora")) {}
  const std::vector<Particle>& particles() { return aurora->layer()->particles(); }
  void frames(int n) { eng.advance(n * kFrameMs); }

  // The order of these three matters: the constructor builds the effect from the engine and takes
  // the emitter from the effect, and on the way out the effect goes before the engine. The emitter
  // pointer owns nothing.
  engine::Engine eng{test_support::contentOptions()};
  std::unique_ptr<EffectGroup> effect;
  Emitter* aurora;
};

TEST_F(AuroraTest, MakeCreatesItsLayerOnTopButBirthsNothing) {
  ASSERT_NE(aurora, nullptr);
  EXPECT_EQ(aurora->state(), EmitterState::Made);
  ASSERT_NE(aurora->layer(), nullptr);
  EXPECT_STREQ(aurora->layer()->typeName(), "particles");
  EXPECT_EQ(aurora->layer()->blendMode, engine::BlendMode::Add);
  EXPECT_EQ(eng.stage().children().back().get(), aurora->layer());
  // Thirty frames without a start, to show that being made is not enough for a birth.
  frames(30);
  EXPECT_EQ(aurora->liveParticles(), 0u);
  auto later = eng.addRect(eng.stage(), 0, 0, 10, 10);
  EXPECT_EQ(eng.stage().children().back(), later) << "what is made later lies above the layer";
}

TEST_F(AuroraTest, OneParticlePerFrameAboutTwoSecondsWorthAlive) {
  aurora->start();
  frames(10);
  EXPECT_EQ(aurora->liveParticles(), 10u);
  frames(300);
  EXPECT_EQ(aurora->born(), 310u);
  // 310 were born, one for each frame, and those older than two seconds are gone: 190 have died
  // and 120 remain.
  EXPECT_EQ(aurora->liveParticles(), 120u);
}

TEST_F(AuroraTest, BirthPointsSizesAndDriftStayInTheirRanges) {
  aurora->start();
  std::set<int> xs;
  std::set<double> drifts;
  int widthMin = 1000, widthMax = 0, heightMin = 1000, heightMax = 0;
  // With even draws over 320 points, 4000 births leave about a 0.1 percent chance of missing one.
  // The seed is fixed, so the outcome is the same on each run.
  for (int f = 0; f < 4000; ++f) {
    frames(1);
    // The newest particle is at the back, looked at in the frame of its birth, before drift can
    // carry it out of the 80 to 399 range.
    const Particle& p = particles().back();
    ASSERT_EQ(p.x, std::floor(p.x));
    ASSERT_GE(p.x, 80);
    ASSERT_LE(p.x, 399);
    ASSERT_NEAR(p.y, 160 + 320.0 / 6, 1e-9);
    ASSERT_EQ(p.width, std::floor(p.width));
    ASSERT_EQ(p.height, std::floor(p.height));
    xs.insert(static_cast<int>(p.x));
    drifts.insert(p.vx);
    widthMin = std::min(widthMin, static_cast<int>(p.width));
    widthMax = std::max(widthMax, static_cast<int>(p.width));
    heightMin = std::min(heightMin, static_cast<int>(p.height));
    heightMax = std::max(heightMax, static_cast<int>(p.height));
  }
  EXPECT_EQ(xs.size(), 320u) << "every one of the 320 points is used";
  EXPECT_EQ(drifts, (std::set<double>{-1, 1}));
  EXPECT_EQ(widthMin, 80);
  EXPECT_EQ(widthMax, 150);
  EXPECT_EQ(heightMin, 160);
  EXPECT_EQ(heightMax, 550);
}

TEST_F(AuroraTest, TintsAlternateStartingWithDeepBlue) {
  aurora->start();
  frames(5);
  ASSERT_EQ(particles().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const engine::Color& c = particles()[i].tint;
    if (i % 2 == 0)
      EXPECT_EQ((std::array<int, 3>{c.r, c.g, c.b}), (std::array<int, 3>{0, 6, 255})) << i;
    else
      EXPECT_EQ((std::array<int, 3>{c.r, c.g, c.b}), (std::array<int, 3>{149, 238, 233})) << i;
  }
}

TEST_F(AuroraTest, OpacityRisesToATenthAndFadesOutAtTwoSeconds) {
  aurora->start();
  frames(1);
  const double born = particles().front().bornMs;
  EXPECT_EQ(particles().front().alpha, 0) << "0 at birth";
  // Finds the first particle again by its birth time, which is its own because one is born per
  // frame. The clock only goes forward, so ages must be asked for in rising order. The pointer
  // leads into the layer's list and is used before the next frame runs.
  auto firstAt = [&](double ageMs) -> const Particle* {
    eng.runUntil(static_cast<engine::Micros>(std::ceil((born + ageMs) * 1000)));
    frames(0);
    for (const Particle& p : particles())
      if (p.bornMs == born) return &p;
    return nullptr;
  };
  struct Case {
    double age, alpha;
  };
  // Each check lands on the first frame at or after the age, at most one frame late.
  for (Case c : {Case{250, 0.05}, Case{500, 0.1}, Case{1250, 0.05}, Case{1900, 0.1 / 15}}) {
    const Particle* p = firstAt(c.age);
    ASSERT_NE(p, nullptr) << c.age;
    // The opacity climbs to 0.1 in 500 ms and falls to 0 over the next 1500, so at 1250 ms it is
    // 0.1 * 750 / 1500 = 0.05. The tolerance is what one frame changes on the climb, the steeper
    // of the two slopes.
    EXPECT_NEAR(p->alpha, c.alpha, 0.1 * kFrameMs / 500) << c.age;
  }
  const Particle* p = firstAt(1990);
  ASSERT_NE(p, nullptr) << "still there just before two seconds";
  EXPECT_EQ(firstAt(2000 + kFrameMs), nullptr) << "removed when its opacity reaches 0";
}

TEST_F(AuroraTest, DriftsSidewaysOneUnitAndShrinksUpwardEachFrame) {
  aurora->start();
  frames(1);
  // Stopping after one birth leaves a single particle, so front() is the same one 50 frames later.
  aurora->stop();
  // A copy, since the particle in the layer goes on changing.
  Particle first = particles().front();
  frames(50);
  const Particle& now = particles().front();
  EXPECT_DOUBLE_EQ(now.x, first.x + 50 * first.vx);
  EXPECT_DOUBLE_EQ(now.y, first.y) << "no vertical motion";
  EXPECT_NEAR(now.yScale, 1 - 50 * 0.002, 1e-12);
  EXPECT_EQ(now.width, first.width) << "its width does not change";
}

TEST_F(AuroraTest, StopLetsTheParticlesFadeOut) {
  aurora->start();
  frames(60);
  aurora->stop();
  EXPECT_EQ(aurora->state(), EmitterState::Stopped);
  const double lastBorn = particles().back().bornMs;
  const uint64_t born = aurora->born();
  frames(60);
  EXPECT_EQ(aurora->born(), born) << "nothing new after stop";
  EXPECT_GT(aurora->liveParticles(), 0u) << "the streaks fade rather than vanish";
  // One millisecond before the last particle's two seconds are up. The one before it was born a
  // whole frame earlier and has already gone, which leaves exactly one.
  eng.runUntil(static_cast<engine::Micros>((lastBorn + 2000) * 1000) - 1000);
  EXPECT_EQ(aurora->liveParticles(), 1u) << "the last one lives until two seconds";
  frames(2);
  EXPECT_EQ(aurora->liveParticles(), 0u);
  ASSERT_NE(aurora->layer(), nullptr) << "the layer stays until destroy";
  aurora->start();
  frames(3);
  EXPECT_EQ(aurora->liveParticles(), 3u) << "a stopped effect can run again";
}

TEST_F(AuroraTest, StopThenDestroyRemovesEverythingAtOnce) {
  effect->start("aurora");
  frames(90);
  // A weak reference taken before the destroy can tell afterwards whether the layer was really
  // freed, without keeping it alive.
  auto layer = aurora->layer()->weak_from_this();
  EXPECT_TRUE(effect->stop("aurora"));
  EXPECT_TRUE(effect->destroy("aurora"));
  EXPECT_EQ(aurora->state(), EmitterState::Destroyed);
  EXPECT_EQ(aurora->liveParticles(), 0u);
  EXPECT_FALSE(engine::isAlive(layer));
  EXPECT_EQ(eng.stage().numChildren(), 0u);
  EXPECT_EQ(eng.runtime().enterFrameCount(), 0u) << "it does nothing more";
  // Starting a destroyed emitter is allowed and changes nothing, while a title the group does not
  // hold breaks the contract.
  effect->start("aurora");
  frames(10);
  EXPECT_EQ(aurora->state(), EmitterState::Destroyed);
  EXPECT_EQ(aurora->liveParticles(), 0u);
  EXPECT_CONTRACT_BROKEN(effect->start("nebula"));  // no emitter of that title
}

TEST_F(AuroraTest, LayerRemovedWithTheScreenEndsTheEmitterQuietly) {
  aurora->start();
  frames(5);
  // The layer is taken away from outside, with neither stop nor destroy called. After two more
  // frames the emitter must have ended by itself and left no frame listener behind.
  aurora->layer()->removeSelf();
  frames(2);
  EXPECT_EQ(aurora->state(), EmitterState::Destroyed);
  EXPECT_EQ(eng.runtime().enterFrameCount(), 0u);
}

TEST(Aurora, SameSeedSameStreaks) {
  // Each run has its own engine, so the seed is all that differs. The values are copied out
  // because the layer ends with the run.
  auto run = [](uint64_t seed) {
    engine::Engine eng{test_support::contentOptions()};
    auto effect = makeEffect(eng, {"aurora"}, seed);
    effect->start("aurora");
    eng.advance(500);
    std::vector<double> out;
    for (const Particle& p : effect->emitter("aurora")->layer()->particles())
      for (double v : {p.x, p.width, p.height, p.vx}) out.push_back(v);
    return out;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST(Aurora, UnknownPresetIsLeftOut) {
  engine::Engine eng{test_support::contentOptions()};
  // The unknown name comes first, to show that it does not keep the names after it from being
  // made.
  auto effect = makeEffect(eng, {"nebula", "aurora"}, 1);
  EXPECT_EQ(effect->size(), 1u);
  EXPECT_NE(effect->emitter("aurora"), nullptr);
  EXPECT_EQ(effect->emitter("nebula"), nullptr);
}

}  // namespace
}  // namespace fx
