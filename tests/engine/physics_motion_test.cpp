/*
 * Checks how bodies move and how they stay in step with their display objects: velocity, force,
 * damping, gravity, rotation, shapes, joints and lifetimes. Tests set values on an object or its
 * body, run steps of 1/60 s, then read both back. Objects use content units and degrees, while
 * mass, force and gravity are in metric units at 30 content units to the metre, so expected values
 * convert between the two. Small sensor probes show where a body really is, apart from where its
 * object says it is.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/physics_world.h"
#include "tests/support/contract_death.h"

namespace engine {
namespace {

class PhysicsMotionTest : public ::testing::Test {
 protected:
  PhysicsMotionTest() {
    physics().start();
    // Gravity is off so that speeds and places follow from each test's own numbers; the gravity
    // test turns it on again.
    physics().setGravity(0, 0);
  }

  PhysicsWorld& physics() { return engine.physics(); }

  std::shared_ptr<Rect> make(double x, double y, BodyOptions options, double w = 10,
                             double h = 10) {
    auto r = engine.addRect(engine.stage(), x, y, w, h);
    EXPECT_TRUE(physics().addBody(r, options));
    return r;
  }

  static BodyOptions circle(double radius, bool sensor = false) {
    BodyOptions o;
    o.radius = radius;
    o.isSensor = sensor;
    return o;
  }

  // Counts the contacts that begin on the object.
  int* countBegins(const DisplayPtr& o) {
    // The listener and the fixture share the counter, so the returned pointer stays good for the
    // whole test even if the object and its listeners go first.
    auto n = std::make_shared<int>(0);
    counters.push_back(n);
    o->addCollisionListener([n](const CollisionEvent& e) {
      if (e.phase == engine::ContactPhase::Began) ++*n;
      return true;
    });
    return n.get();
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) physics().step();
  }

  Engine engine;
  std::vector<std::shared_ptr<int>> counters;
};

constexpr double kPi = 3.14159265358979323846;

TEST_F(PhysicsMotionTest, VelocityIsInContentUnitsPerSecond) {
  auto rock = make(100, 100, circle(10));
  rock->body()->setLinearVelocity(30, -45);
  // One second: 100 + 30 = 130 across and 100 - 45 = 55 down. The small tolerance covers Box2D's
  // single-precision arithmetic.
  steps(60);
  EXPECT_NEAR(rock->x, 130, 1e-3);
  EXPECT_NEAR(rock->y, 55, 1e-3);
  auto [vx, vy] = rock->body()->velocity();
  EXPECT_NEAR(vx, 30, 1e-4);
  EXPECT_NEAR(vy, -45, 1e-4);
}

TEST_F(PhysicsMotionTest, PositionSetByTheGameMovesTheBodyAndKeepsItsVelocity) {
  auto rock = make(100, 100, circle(10));
  // A sensor, so touching it cannot change the velocity checked below.
  auto probe = make(400, 50, circle(3, true));
  int* began = countBegins(probe);
  rock->body()->setLinearVelocity(30, 0);
  steps(10);
  rock->x = 400;
  rock->y = 50;
  steps(1);
  // The step starts from the new place and adds 30 / 60 = 0.5.
  EXPECT_NEAR(rock->x, 400.5, 1e-3);
  EXPECT_NEAR(rock->y, 50, 1e-3);
  auto [vx, vy] = rock->body()->velocity();
  EXPECT_NEAR(vx, 30, 1e-4);
  EXPECT_NEAR(vy, 0, 1e-4);
  steps(1);
  EXPECT_EQ(*began, 1) << "the body itself went there, not only the object";
}

TEST_F(PhysicsMotionTest, BodyAtRestKeepsTheGamesExactValues) {
  // 160.1 has no exact binary form, so a trip through the body's metres in single precision could
  // change it. The exact comparisons below hold only if a resting body's values are not written
  // back over the object's.
  auto ship = make(320, 160.1, circle(16, true));
  ship->rotation = 369;
  steps(5);
  EXPECT_EQ(ship->x, 320);
  EXPECT_EQ(ship->y, 160.1);
  // Nor is the angle brought into 0 to 360.
  EXPECT_EQ(ship->rotation, 369);
  ship->x = -10;  // a wrap move
  steps(1);
  EXPECT_EQ(ship->x, -10);
}

// Rotation is in degrees clockwise on the screen: a long box turned by 90 lies downwards,
// and the meteor's triangle, left of its centre, turns to above it.
TEST_F(PhysicsMotionTest, RotationTurnsTheBodyClockwise) {
  struct Case {
    const char* what;
    double rotation;
    double probeX, probeY;  // relative to the body's centre
    bool touches;
  };
  // Reaches 30 to each side of its centre but only 2 above and below, so a probe 25 away touches
  // it along its length and misses it across.
  BodyOptions bar;
  bar.type = BodyType::Static;
  bar.boxWidth = 60;
  bar.boxHeight = 4;
  BodyOptions meteor;
  // Points are x, y pairs relative to the object's centre, all with x below zero. A clockwise
  // quarter turn takes (x, y) to (-y, x), so the spot (-40, 0) goes to (0, -40), above the centre.
  meteor.shape = {-48.4, 6.8, -48.4, -8.3, -25.1, -1};
  const Case cases[] = {
      {"bar", 0, 25, 0, true},       {"bar", 0, 0, 25, false},     {"bar", 90, 0, 25, true},
      {"bar", 90, 25, 0, false},     {"bar", 45, 17, 17, true},    {"bar", 45, 17, -17, false},
      {"meteor", 0, -40, 0, true},   {"meteor", 0, 0, -40, false}, {"meteor", 90, 0, -40, true},
      {"meteor", 90, -40, 0, false}, {"meteor", -90, 0, 40, true}, {"meteor", 180, 40, 0, true},
  };
  for (const Case& c : cases) {
    Engine e;
    e.physics().start();
    e.physics().setGravity(0, 0);
    auto body = e.addRect(e.stage(), 240, 160, 10, 10);
    // Set before the body is added, so the body has to take its starting angle from the object.
    body->rotation = c.rotation;
    ASSERT_TRUE(e.physics().addBody(body, std::string(c.what) == "bar" ? bar : meteor));
    auto probe = e.addRect(e.stage(), 240 + c.probeX, 160 + c.probeY, 2, 2);
    ASSERT_TRUE(e.physics().addBody(probe, circle(2, true)));
    int began = 0;
    probe->addCollisionListener([&](const CollisionEvent& ev) {
      began += ev.phase == engine::ContactPhase::Began;
      return true;
    });
    e.physics().step();
    e.physics().step();
    EXPECT_EQ(began, c.touches ? 1 : 0)
        << c.what << " at " << c.rotation << ", probe " << c.probeX << "," << c.probeY;
    // Angles such as -90 and 180 must come back as they were given.
    EXPECT_EQ(body->rotation, c.rotation);
  }
}

TEST_F(PhysicsMotionTest, PolygonWorksInEitherWindingAndABodyAskedForWronglyBreaksTheContract) {
  BodyOptions given, reversed;
  given.shape = {-48.4, 6.8, -48.4, -8.3, -25.1, -1};
  reversed.shape = {-25.1, -1, -48.4, -8.3, -48.4, 6.8};
  auto a = make(100, 100, given);
  auto b = make(300, 100, reversed);
  // Triangle area 0.5 * 15.1 * 23.3 content units^2, in m^2 at density 1.
  const double area = 0.5 * 15.1 * 23.3 / (30.0 * 30.0);
  EXPECT_NEAR(a->body()->mass(), area, 1e-5);
  EXPECT_NEAR(b->body()->mass(), area, 1e-5);

  struct Bad {
    const char* what;
    BodyOptions options;
  };
  auto shape = [](std::vector<double> pts) {
    BodyOptions o;
    o.shape = std::move(pts);
    return o;
  };
  BodyOptions negative;
  negative.radius = -3;
  BodyOptions noSize;  // a box of the object's size, which is 0 x 0 here
  // Each entry has one fault. Nine points is one more than a Box2D polygon takes by default.
  const Bad bad[] = {
      {"two points", shape({0, 0, 10, 0})},
      {"odd count", shape({0, 0, 10, 0, 0, 10, 5})},
      {"collinear", shape({0, 0, 10, 0, 20, 0})},
      {"nine points", shape({0, 0, 1, 0, 2, 0, 3, 1, 3, 2, 2, 3, 1, 3, 0, 2, 5, 5})},
      {"not a number", shape({0, 0, NAN, 0, 0, 10})},
      {"tiny", shape({0, 0, 0.001, 0, 0, 0.001})},
      {"negative radius", negative},
      {"no size", noSize},
  };
  // A body asked for wrongly is a fault in the calling code: it stops a checked build.
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.what);
    // A 0 x 0 object leaves the last case with no size to fall back on; the other cases bring a
    // shape or radius of their own.
    auto r = engine.addRect(engine.stage(), 0, 0, 0, 0);
    EXPECT_CONTRACT_BROKEN((void)physics().addBody(r, c.options));
    EXPECT_EQ(r->body(), nullptr);
  }
  // Only the two good triangles, so no refused call left a body behind.
  EXPECT_EQ(physics().bodyCount(), 2u);

  auto dead = engine.addRect(engine.stage(), 0, 0, 10, 10);
  dead->removeSelf();
  auto lost = engine.addRect(engine.stage(), NAN, 0, 10, 10);
  BodyOptions rough = circle(5);
  rough.friction = -1;
  // Sound in itself, so the refusal below can only come from the negative friction.
  auto free = engine.addRect(engine.stage(), 0, 0, 10, 10);
  EXPECT_CONTRACT_BROKEN((void)physics().addBody(nullptr, circle(5)));
  EXPECT_CONTRACT_BROKEN((void)physics().addBody(dead, circle(5)));
  EXPECT_CONTRACT_BROKEN((void)physics().addBody(a, circle(5)));  // a second body
  EXPECT_CONTRACT_BROKEN((void)physics().addBody(lost, circle(5)));
  EXPECT_CONTRACT_BROKEN((void)physics().addBody(free, rough));
  EXPECT_EQ(physics().bodyCount(), 2u);
}

TEST_F(PhysicsMotionTest, BoxOfTheObjectsSizeWhenNoShapeIsGiven) {
  BodyOptions field;
  field.isSensor = true;
  // Spans x from -10 to 490 and y from -10 to 330. The outside probe's near edge is at 493, just
  // clear of it.
  auto wrap = make(240, 160, field, 500, 340);
  EXPECT_NEAR(wrap->body()->mass(), (500.0 / 30) * (340.0 / 30), 1e-3);
  auto inside = make(480, 320, circle(2, true));  // a corner, just inside
  auto outside = make(495, 160, circle(2, true));
  int* in = countBegins(inside);
  int* out = countBegins(outside);
  steps(2);
  EXPECT_EQ(*in, 1);
  EXPECT_EQ(*out, 0);
}

// a = F / m, with m = density x area in m^2; the force is in Newtons, the result in content
// units per second squared.
TEST_F(PhysicsMotionTest, ForceAlongADirectionAcceleratesAtFOverM) {
  for (double angle : {0.0, 90.0, 30.0, 225.0}) {
    auto ship = make(240, 160, circle(16, true));
    const double mass = kPi * (16.0 / 30) * (16.0 / 30);
    ASSERT_NEAR(ship->body()->mass(), mass, 1e-5);
    // Angle 0 points up the screen, where y falls, hence the minus sign: it gives (0, -1), and 90
    // gives (1, 0).
    double dx = std::sin(angle * kPi / 180), dy = -std::cos(angle * kPi / 180);
    for (int i = 0; i < 60; ++i) {
      // A force lasts for one step, so it is given again before each. It acts at the ship's
      // current place, because anywhere else it would also turn the ship.
      ship->body()->applyForce(9 * dx, 9 * dy, ship->x, ship->y);
      physics().step();
    }
    auto [vx, vy] = ship->body()->velocity();
    // The mass is about 0.894 kg, so 9 N gives about 10.07 m/s after a second, or 302 content
    // units per second.
    const double speed = 9 / mass * 30;  // after one second
    EXPECT_NEAR(vx, speed * dx, speed * 1e-4) << angle;
    EXPECT_NEAR(vy, speed * dy, speed * 1e-4) << angle;
    EXPECT_NEAR(ship->rotation, 0, 1e-9) << "a force at the centre gives no spin";
    ship->removeSelf();
  }
}

TEST_F(PhysicsMotionTest, ForceAtAPlaceTheGameJustMovedToGivesNoSpin) {
  auto ship = make(240, 160, circle(16, true));
  steps(1);
  ship->x = -10;  // moved by the game since the last step
  // The body was last stepped at 240. Measured from there, an upward push at -10 would act 250
  // units off centre and spin the ship, so the move has to reach the body before the force does.
  ship->body()->applyForce(0, -9, ship->x, ship->y);
  steps(1);
  EXPECT_EQ(ship->rotation, 0);
  EXPECT_LT(ship->y, 160);
}

TEST_F(PhysicsMotionTest, LinearDampingSlowsTheBody) {
  BodyOptions o = circle(16, true);
  o.linearDamping = 0.5;
  auto ship = make(240, 160, o);
  ship->body()->setLinearVelocity(100, 0);
  steps(60);
  // With these numbers 100 falls to about 60.8 after 60 steps, slightly above the 60.7 of
  // continuous decay, so the check is tied to the step length.
  auto [vx, vy] = ship->body()->velocity();
  // Box2D's damping: v *= 1 / (1 + h c) per step.
  EXPECT_NEAR(vx, 100 * std::pow(1 / (1 + 0.5 / 60), 60), 1e-2);
}

TEST_F(PhysicsMotionTest, NonFiniteMotionBreaksTheContract) {
  auto rock = make(240, 100, circle(10));
  rock->body()->setLinearVelocity(30, 0);
  EXPECT_CONTRACT_BROKEN(rock->body()->setLinearVelocity(NAN, 0));
  EXPECT_CONTRACT_BROKEN(rock->body()->applyForce(1, INFINITY, 240, 100));
  EXPECT_CONTRACT_BROKEN(rock->body()->applyForce(1, 0, NAN, 100));
  EXPECT_CONTRACT_BROKEN(physics().setGravity(0, NAN));
  // The refused calls left the earlier velocity alone. An exact comparison works because 30 units
  // are exactly 1 metre.
  EXPECT_EQ(rock->body()->velocity().x, 30);
  // A removed body takes any call quietly, even one that breaks the contract.
  auto held = rock->bodyPtr();
  rock->removeSelf();
  held->setLinearVelocity(NAN, 0);
  EXPECT_FALSE(held->valid());
}

TEST_F(PhysicsMotionTest, GravityPullsDownTheScreen) {
  physics().setGravity(0, 9.8);
  auto rock = make(240, 100, circle(10));
  BodyOptions still = circle(10);
  still.type = BodyType::Static;
  auto post = make(100, 100, still);
  steps(60);
  auto [vx, vy] = rock->body()->velocity();
  // Gravity is in metres per second squared, so one second gives 9.8 m/s, or 294 units per second.
  // Positive y is down.
  EXPECT_NEAR(vy, 9.8 * 30, 1e-2);
  EXPECT_GT(rock->y, 100);
  EXPECT_EQ(post->y, 100);
}

// The flame welded behind the ship stays there while the ship thrusts and turns.
TEST_F(PhysicsMotionTest, WeldJointKeepsTheFlameWithTheShip) {
  BodyOptions shipBody = circle(16, true);
  shipBody.density = 1;
  shipBody.friction = 0;
  shipBody.linearDamping = 0.5;
  shipBody.filter = {2, 37};
  BodyOptions flameBody = circle(1, true);
  flameBody.density = 0.001;
  flameBody.friction = 0;
  flameBody.filter = {4, 19};
  auto ship = make(240, 160, shipBody);
  // 32 below the ship's centre, which is behind it while rotation 0 faces up.
  auto flame = make(240, 192, flameBody);
  auto joint = physics().newWeldJoint(ship, flame, 240, 192);
  ASSERT_TRUE(joint);
  EXPECT_TRUE(joint->valid());
  EXPECT_EQ(physics().jointCount(), 1u);

  auto expectBehind = [&](const char* when, double tolerance) {
    double r = ship->rotation * kPi / 180;
    // (0, 32) in the ship's frame, turned clockwise by its rotation.
    double ex = ship->x - 32 * std::sin(r), ey = ship->y + 32 * std::cos(r);
    EXPECT_NEAR(flame->x, ex, tolerance) << when;
    EXPECT_NEAR(flame->y, ey, tolerance) << when;
    // The remainder brings the difference into -180 to 180, so angles a full turn apart count as
    // equal.
    EXPECT_NEAR(std::remainder(flame->rotation - ship->rotation, 360), 0, 0.5) << when;
  };
  for (int tick = 0; tick < 120; ++tick) {
    // 25 turns of 9 degrees make 225 in all. They are set on the object, so the joint has to bring
    // the flame round after each one.
    if (tick < 25) ship->rotation += 9;  // the fastest turn of the game, then straight on
    double r = ship->rotation * kPi / 180;
    ship->body()->applyForce(9 * std::sin(r), -9 * std::cos(r), ship->x, ship->y);
    physics().step();
  }
  expectBehind("after thrusting and turning", 0.5);
  EXPECT_GT(std::hypot(ship->x - 240, ship->y - 160), 50) << "the ship did move";

  ship->x = -10;  // a wrap move of the ship alone
  // The flame was not moved itself; the joint has these two steps to bring it across.
  steps(2);
  expectBehind("after the ship was moved", 0.5);

  ship->removeSelf();
  // Removing either end takes the joint with it, while the handle held here stays usable and
  // reports itself invalid.
  EXPECT_FALSE(joint->valid());
  EXPECT_EQ(physics().jointCount(), 0u);
  joint->removeSelf();  // harmless now
  steps(1);
}

TEST_F(PhysicsMotionTest, JointRemovedAloneFreesTheFlame) {
  auto ship = make(240, 160, circle(16, true));
  auto flame = make(240, 192, circle(1, true));
  auto joint = physics().newWeldJoint(ship, flame, 240, 192);
  ASSERT_TRUE(joint);
  // Both ends must be different bodies.
  EXPECT_CONTRACT_BROKEN((void)physics().newWeldJoint(ship, ship, 240, 160));
  joint->removeSelf();
  EXPECT_FALSE(joint->valid());
  ship->body()->setLinearVelocity(60, 0);
  steps(30);
  // Exactly where it was placed, while the ship went 30 units in half a second: nothing pulls it
  // any more.
  EXPECT_EQ(flame->x, 240);
  EXPECT_NEAR(ship->x, 270, 1e-3);
}

TEST_F(PhysicsMotionTest, BodiesOutliveNeitherTheirObjectsNorTheWorld) {
  // An object dropped without being removed takes its body at the next step.
  {
    // Made directly, not through the stage, so this pointer is its owner and the object dies at
    // the closing brace.
    auto loose = std::make_shared<Rect>(engine, 10, 10);
    ASSERT_TRUE(physics().addBody(loose, circle(5)));
    EXPECT_EQ(physics().bodyCount(), 1u);
  }
  steps(1);
  EXPECT_EQ(physics().bodyCount(), 0u);

  // A body kept after its world is gone does nothing.
  std::shared_ptr<Body> kept;
  {
    Engine other;
    auto r = other.addRect(other.stage(), 10, 10, 10, 10);
    ASSERT_TRUE(other.physics().addBody(r, circle(5)));
    kept = r->bodyPtr();
  }
  EXPECT_FALSE(kept->valid());
  // A body without a world ignores these calls, and its mass reads as 0.
  kept->setLinearVelocity(1, 1);
  kept->applyForce(1, 1, 0, 0);
  kept->setActive(false);
  EXPECT_EQ(kept->mass(), 0);
}

TEST_F(PhysicsMotionTest, NoStepsUntilTheWorldIsStarted) {
  Engine e;
  auto r = e.addRect(e.stage(), 100, 100, 10, 10);
  ASSERT_TRUE(e.physics().addBody(r, circle(5)));
  r->body()->setLinearVelocity(30, 0);
  // Half a second of frames would have moved it 15 units if the world were running.
  e.advance(500);
  EXPECT_EQ(r->x, 100);
  e.physics().start();
  e.advance(500);
  // About 115 is expected; the lower bound leaves room for how frames divide the time.
  EXPECT_GT(r->x, 110);
}

}  // namespace
}  // namespace engine
