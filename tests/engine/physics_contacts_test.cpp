/*
 * Checks which bodies touch, which begin and end events their objects receive, and when those
 * events arrive. The fixture holds one engine and a log: a helper places a rectangle, gives it a
 * body and hooks up a listener that appends a line per event, then the tests step the physics and
 * compare the lines with what they expect. Tags must be set before the first step, because the
 * lines are built from them at delivery. The collision-table test does without the fixture and
 * builds a new engine for each pair.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/physics_world.h"

namespace engine {
namespace {

// Bodies named by their "myName" tag; every collision event any watched object receives is
// logged as "target phase other".
class PhysicsContactTest : public ::testing::Test {
 protected:
  PhysicsContactTest() {
    physics().start();
    // With no gravity a body stays where a test puts it, so contacts come only from placement,
    // velocity or removal.
    physics().setGravity(0, 0);
  }

  PhysicsWorld& physics() { return engine.physics(); }

  std::shared_ptr<Rect> make(const std::string& name, double x, double y, BodyOptions options,
                             double w = 10, double h = 10) {
    auto r = engine.addRect(engine.stage(), x, y, w, h);
    r->setTag("myName", name);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(physics().addBody(r, options)) << name;
    // The logging listener goes on first, so it has written its line before a listener added later
    // by a test removes the object.
    watch(r);
    return r;
  }

  // The default filter is category 1 with a mask of all 16 bits, so two bodies made with the
  // defaults accept each other.
  static BodyOptions circle(double radius, bool sensor = false, uint16_t category = 1,
                            uint16_t mask = 0xFFFF) {
    BodyOptions o;
    o.radius = radius;
    o.isSensor = sensor;
    o.filter = {category, mask};
    return o;
  }

  void watch(const DisplayPtr& o) {
    // The listener keeps a raw pointer: a shared one, stored in a listener of the object it points
    // to, would keep that object alive in a cycle.
    DisplayObject* self = o.get();
    o->addCollisionListener([this, self](const CollisionEvent& e) {
      EXPECT_EQ(e.target, self);
      EXPECT_TRUE(e.target->alive()) << "event delivered to a removed object";
      EXPECT_EQ(e.targetRef.get(), e.target);
      EXPECT_EQ(e.otherRef.get(), e.other);
      log.push_back(self->tag("myName") + " " + e.phaseName() + " " + e.other->tag("myName"));
      return true;
    });
  }

  // Searching backwards from position 0 can match only at the start, so "ship" finds "ship began
  // rock" but not "rock began ship". The added space keeps a name from matching a longer one that
  // starts with it.
  std::vector<std::string> logOf(const std::string& target) const {
    std::vector<std::string> out;
    for (auto& l : log)
      if (l.rfind(target + " ", 0) == 0) out.push_back(l);
    return out;
  }

  size_t count(const std::string& line) const { return std::count(log.begin(), log.end(), line); }

  void steps(int n) {
    for (int i = 0; i < n; ++i) physics().step();
  }

  Engine engine;
  std::vector<std::string> log;
};

// Two kinds touch only if each one's category is in the other's mask. Ship and rock do: 37 & 4 and
// 35 & 2 are both non-zero. Bullet and flame do not: 31 & 4 is non-zero, but 19 & 32 is 0.
struct Kind {
  const char* name;
  uint16_t category, mask;
  bool sensor;
};

// The game's collision categories.
const Kind kKinds[] = {
    {"wrap", 1, 62, true},    {"ship", 2, 37, true},     {"rock", 4, 35, false},
    {"meteor", 8, 33, false}, {"energy", 16, 33, false}, {"bullet", 32, 31, true},
    {"flame", 4, 19, true},
};

// The pairs that touch; no other pair, same-kind pairs included, may ever touch.
const std::set<std::pair<std::string, std::string>> kTouching = {
    {"wrap", "ship"},   {"wrap", "rock"},   {"wrap", "meteor"},   {"wrap", "energy"},
    {"wrap", "bullet"}, {"wrap", "flame"},  {"ship", "rock"},     {"ship", "bullet"},
    {"ship", "flame"},  {"rock", "bullet"}, {"meteor", "bullet"}, {"energy", "bullet"},
};

TEST(PhysicsFilterTest, OnlyThePairsOfTheCollisionTableTouch) {
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    // Starting at i covers each pair once, a kind with itself included.
    for (size_t j = i; j < std::size(kKinds); ++j) {
      const Kind& a = kKinds[i];
      const Kind& b = kKinds[j];
      Engine engine;
      engine.physics().start();
      engine.physics().setGravity(0, 0);
      int began = 0;
      auto add = [&](const Kind& k, double x) {
        auto r = engine.addRect(engine.stage(), x, 160, 10, 10);
        BodyOptions o;
        o.radius = 10;
        o.isSensor = k.sensor;
        o.filter = {k.category, k.mask};
        EXPECT_TRUE(engine.physics().addBody(r, o));
        r->addCollisionListener([&](const CollisionEvent& e) {
          if (e.phase == engine::ContactPhase::Began) began++;
          return true;
        });
      };
      // Radius 10 with centres 5 apart: the circles overlap from the start, so only the filter can
      // keep them from touching.
      add(a, 240);
      add(b, 245);
      for (int s = 0; s < 3; ++s) engine.physics().step();
      // The table lists a pair in one order only, so both orders are looked up.
      bool expected = kTouching.count({a.name, b.name}) || kTouching.count({b.name, a.name});
      // A contact is told to both objects, hence 2 for one touch.
      EXPECT_EQ(began, expected ? 2 : 0) << a.name << " with " << b.name;
    }
  }
}

TEST_F(PhysicsContactTest, SensorCrossedByAMovingBodyGetsBeganAndEndedOnceEach) {
  auto ship = make("ship", 240, 160, circle(16, true, 2, 37));
  auto rock = make("rock", 150, 160, circle(10, false, 4, 35));
  // In 2.5 s it covers 225 units, from 150 to 375. The circles overlap while the centres are
  // within 26, so from x 214 to 266.
  rock->body()->setLinearVelocity(90, 0);
  steps(150);  // 2.5 s: the rock passes right through the ship
  EXPECT_EQ(logOf("ship"), (std::vector<std::string>{"ship began rock", "ship ended rock"}));
  EXPECT_EQ(logOf("rock"), (std::vector<std::string>{"rock began ship", "rock ended ship"}));
  EXPECT_GT(rock->x, 300);
}

// A body moved by the game onto a sleeping body, or away from it, must still begin and end
// its contact, whatever its own type.
TEST_F(PhysicsContactTest, TeleportedSensorBeginsAndEndsWithASleepingBody) {
  for (BodyType type : {BodyType::Static, BodyType::Dynamic}) {
    // Both passes share the fixture's log, so lines from the static pass must go before the
    // dynamic one.
    log.clear();
    auto rock = make("rock", 300, 100, circle(10));
    BodyOptions field;
    field.type = type;
    field.isSensor = true;
    auto wrap = make("wrap", 100, 100, field, 40, 40);
    steps(90);  // 1.5 s at rest: both asleep
    // Only the object is moved here; the next step has to carry this over to the body. The box
    // then spans 280 to 320, around the rock at 300.
    wrap->x = 300;
    steps(2);
    EXPECT_EQ(logOf("wrap"), std::vector<std::string>{"wrap began rock"});
    wrap->x = 100;
    steps(2);
    EXPECT_EQ(logOf("wrap"), (std::vector<std::string>{"wrap began rock", "wrap ended rock"}));
    EXPECT_EQ(logOf("rock"), (std::vector<std::string>{"rock began wrap", "rock ended wrap"}));
    // Both are taken away so that the next pass does not meet them at the same places.
    rock->removeSelf();
    wrap->removeSelf();
  }
}

TEST_F(PhysicsContactTest, RemovalInsideAListenerIsSafe) {
  BodyOptions field;
  field.isSensor = true;
  auto wrap = make("wrap", 240, 160, field, 500, 340);
  auto rock = make("rock", 240, 160, circle(20));
  // Each is 15 from the rock's centre, well within its radius of 20, and they are 30 apart, so
  // they never touch each other.
  auto b1 = make("b1", 225, 160, circle(2, true));  // both inside the rock, apart
  auto b2 = make("b2", 255, 160, circle(2, true));
  // The rock, on its first bullet, removes that bullet and then itself.
  rock->addCollisionListener([&](const CollisionEvent& e) {
    // The first letter tells the bullets from the wrap, whose contact with the rock must not set
    // off the removal.
    if (e.phase == engine::ContactPhase::Began && e.other->tag("myName")[0] == 'b') {
      e.other->removeSelf();
      e.target->removeSelf();
    }
    return true;
  });
  steps(1);
  EXPECT_FALSE(rock->alive());
  // The wrap and the bullet that was kept.
  EXPECT_EQ(physics().bodyCount(), 2u);
  // Exactly one bullet went with the rock; the wrap field saw both come and go.
  const std::string gone = b1->alive() ? "b2" : "b1";
  const std::string kept = b1->alive() ? "b1" : "b2";
  EXPECT_EQ(count("wrap began rock"), 1u);
  EXPECT_EQ(count("wrap ended rock"), 1u);
  EXPECT_EQ(count("wrap ended " + gone), 1u);
  EXPECT_EQ(count("wrap ended " + kept), 0u);
  EXPECT_EQ(logOf("rock").size(), 1u);  // nothing after its removal
  // The kept bullet may or may not have been told of the rock before it went; what matters is that
  // each begin has its end.
  EXPECT_EQ(count(kept + " ended rock"), count(kept + " began rock"));
  steps(30);
  EXPECT_EQ(logOf("rock").size(), 1u);
  // The removed bullet may have logged begins, but no end may reach it after its removal.
  EXPECT_EQ(logOf(gone).size(), count(gone + " began wrap") + count(gone + " began rock"));
}

TEST_F(PhysicsContactTest, ListenersRemovedDuringDeliveryAreNotCalled) {
  auto ship = make("ship", 240, 160, circle(16, true));
  auto rock = make("rock", 240, 160, circle(10));
  int first = 0, second = 0;
  ListenerId secondId = 0;
  // The lambda refers to both ids by reference, so it may name them before they are assigned: it
  // first runs in a step, when both are set.
  ListenerId firstId = ship->addCollisionListener([&](const CollisionEvent&) {
    first++;
    ship->removeListener(secondId);  // the next listener of this very event
    ship->removeListener(firstId);   // and itself
    return true;
  });
  secondId = ship->addCollisionListener([&](const CollisionEvent&) {
    second++;
    return true;
  });
  steps(1);
  // Ends the contact and so causes a second event, which would raise the counts if either listener
  // were still attached.
  rock->removeSelf();
  steps(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // The fixture's own listener was not removed, so it still hears both events.
  EXPECT_EQ(logOf("ship"), (std::vector<std::string>{"ship began rock", "ship ended rock"}));
}

TEST_F(PhysicsContactTest, RemovingABodyInContactDeliversEndedToTheOtherAtTheNextStep) {
  auto ship = make("ship", 240, 160, circle(16, true));
  auto rock = make("rock", 255, 160, circle(10));
  // The rock and the ball are each 15 from the ship but 30 from each other, so there are two
  // contacts, not three.
  auto ball = make("ball", 225, 160, circle(10));
  steps(1);
  log.clear();
  rock->removeSelf();           // as a timer would, between steps
  physics().removeBody(*ball);  // the body only: its object lives on
  EXPECT_EQ(ball->body(), nullptr);
  EXPECT_TRUE(log.empty()) << "nothing is delivered outside a delivery point";
  steps(1);
  // Two lines for the ball, whose object still listens, but one for the rock, whose object is
  // gone.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "ship ended rock");  // in the order of the removals
  // The order in which the two sides of one contact are told is not fixed, so these lines are
  // compared as a set.
  EXPECT_EQ(std::multiset<std::string>(log.begin() + 1, log.end()),
            (std::multiset<std::string>{"ship ended ball", "ball ended ship"}));
  EXPECT_EQ(physics().bodyCount(), 1u);
  steps(10);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(PhysicsContactTest, RemovingAGroupEndsTheContactsOfItsChildren) {
  auto ship = make("ship", 240, 160, circle(16, true));
  auto group = engine.addGroup(engine.stage());
  // Built by hand because make() adds to the stage; this one is not watched, so only the ship's
  // log is checked.
  auto rock = engine.addRect(*group, 240, 160, 10, 10);
  rock->setTag("myName", "rock");
  ASSERT_TRUE(physics().addBody(rock, circle(10)));
  steps(1);
  group->removeSelf();
  steps(1);
  EXPECT_EQ(logOf("ship"), (std::vector<std::string>{"ship began rock", "ship ended rock"}));
  EXPECT_EQ(physics().bodyCount(), 1u);
}

TEST_F(PhysicsContactTest, InactiveBodyTakesPartInNothing) {
  auto ship = make("ship", 240, 160, circle(16, true));
  auto rock = make("rock", 240, 160, circle(10));
  rock->body()->setActive(false);
  // If the body took part, 30 steps at this speed would carry it 30 units.
  rock->body()->setLinearVelocity(60, 0);
  EXPECT_FALSE(rock->body()->isActive());
  steps(30);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(rock->x, 240);  // nor does it move

  rock->body()->setActive(true);
  steps(1);
  EXPECT_EQ(logOf("ship"), std::vector<std::string>{"ship began rock"});
  EXPECT_EQ(logOf("rock"), std::vector<std::string>{"rock began ship"});

  // Stopped first, so that the exact position check at the end is not upset by leftover speed.
  rock->body()->setLinearVelocity(0, 0);
  rock->body()->setActive(false);  // while touching: the contact ends, once
  steps(30);
  EXPECT_EQ(logOf("ship"), (std::vector<std::string>{"ship began rock", "ship ended rock"}));
  EXPECT_EQ(logOf("rock"), (std::vector<std::string>{"rock began ship", "rock ended ship"}));

  // Moved while switched off, it comes back where the game put it.
  rock->x = 400;
  rock->body()->setActive(true);
  steps(5);
  // Still the two lines of each object: at 400 the rock is 160 from the ship, far beyond touching.
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(rock->x, 400);
}

TEST_F(PhysicsContactTest, ContactsAreDeliveredAfterEngineFrames) {
  auto ship = make("ship", 240, 160, circle(16, true));
  auto rock = make("rock", 100, 160, circle(10));
  rock->body()->setLinearVelocity(60, 0);
  double beganAt = -1;
  ship->addCollisionListener([&](const CollisionEvent& e) {
    if (e.phase == engine::ContactPhase::Began) beganAt = engine.now();
    return true;
  });
  // Long enough for the end as well: the rock leaves the ship at x 266, after about 2.8 s.
  engine.advance(3000);
  // Edges meet after (240 - 16 - 10 - 100) / 60 s = 1.9 s, seen on the frame after.
  EXPECT_GT(beganAt, 1900);
  // Allows three frames of 16.7 ms, so up to about 1950 ms.
  EXPECT_LT(beganAt, 1900 + 3 * 16.7);
  EXPECT_EQ(logOf("ship"), (std::vector<std::string>{"ship began rock", "ship ended rock"}));
}

}  // namespace
}  // namespace engine
