/*
 * Pins the exact form of trace output: how numbers are rounded, which fields a display object
 * yields and in what order, and which fields of a call are kept. Many checks compare dumped text,
 * because comparing parsed values would miss a changed field order or 240 turning into 240.0. The
 * node test builds a small tree in a real engine, while the number and call tests pass values
 * straight in.
 */
#include "app/trace_node.h"

#include <gtest/gtest.h>

#include "app/trace_snapshot.h"
#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/physics_world.h"
#include "game/game_look.h"

using app::traceNumber;

namespace {

TEST(TraceNumbers, RoundToThreeDecimalsAndWholeValuesAsIntegers) {
  EXPECT_EQ(traceNumber(240.0).dump(), "240");
  EXPECT_EQ(traceNumber(1.0 / 3).dump(), "0.333");
  // Rounding gives zero here, and it must print without a minus sign.
  EXPECT_EQ(traceNumber(-0.0001).dump(), "0");
  EXPECT_EQ(traceNumber(2.0005).dump(), "2.001");
  EXPECT_EQ(traceNumber(-90.0).dump(), "-90");
  EXPECT_EQ(traceNumber(0.1).dump(), "0.1");
  // JSON has no NaN, so null takes its place.
  EXPECT_EQ(traceNumber(std::nan("")).dump(), "null");
}

TEST(TraceNodes, CarryTheirKindPlaceFilesTextsTagsBodiesAndChildren) {
  engine::Engine eng(game::withGameLook({.assetsDir = QUARROX_TEST_ASSETS}));
  auto group = eng.addGroup(eng.stage());
  group->x = 10.25;
  auto rock = eng.addImage(*group, "images/asteroidgrey.png", 60, 61);
  rock->x = 100.12345;
  rock->rotation = 33.3333;
  rock->setTag("myName", "anAsteroid");
  rock->setTag("myType", "large");
  rock->setTag("other", "not traced");
  // The body has to exist before the next line can set its velocity.
  ASSERT_TRUE(eng.physics().addBody(rock, {.radius = 30}));
  rock->body()->setLinearVelocity(12.5, -3);
  auto label = eng.addText(*group, "1500", 380, 20, "space age", 20);
  // Hiding the label doesn't drop it from the trace: it is still the second child, with visible
  // false.
  label->isVisible = false;

  auto node = app::traceNode(*group);
  // The fields in their fixed order.
  EXPECT_EQ(node.dump().rfind(R"({"type":"group","x":10.25,"y":0,"rotation":0,"xScale":1,)"
                              R"("yScale":1,"alpha":1,"visible":true,"w":0,"h":0,"children":[)",
                              0),
            0u)
      << node.dump();
  // Stops the test on a wrong count, before the children are indexed below.
  ASSERT_EQ(node["children"].size(), 2u);
  auto& r = node["children"][0];
  EXPECT_EQ(r["type"], "image");
  EXPECT_EQ(r["file"], "images/asteroidgrey.png");
  EXPECT_EQ(r["x"], 100.123);
  EXPECT_EQ(r["rotation"], 33.333);
  EXPECT_EQ(r["w"], 60);
  EXPECT_EQ(r["h"], 61);
  EXPECT_EQ(r["myName"], "anAsteroid");
  EXPECT_EQ(r["myType"], "large");
  EXPECT_FALSE(r.contains("other"));
  // The group's node has a children list, but an image's node leaves the key out altogether.
  EXPECT_FALSE(r.contains("children"));
  EXPECT_EQ(r["body"]["vx"], 12.5);
  EXPECT_EQ(r["body"]["vy"], -3);
  EXPECT_EQ(r["body"]["active"], true);
  auto& t = node["children"][1];
  EXPECT_EQ(t["type"], "text");
  EXPECT_EQ(t["text"], "1500");
  EXPECT_EQ(t["visible"], false);
  EXPECT_FALSE(t.contains("body"));
}

// The kind of call decides which fields survive: extra is dropped from play, and url and opened
// from storePage. The time is rounded like other numbers, so 2000.0004 becomes 2000.
TEST(TraceCalls, KeepTheFieldsOfTheirKindAndLeaveOutOtherRequests) {
  auto play = app::traceCall(2000.0004, "play",
                             {{"channel", 1},
                              {"file", "sound/bgm1.wav"},
                              {"loops", -1},
                              {"fadeIn", 0},
                              {"accepted", true},
                              {"extra", 1}});
  EXPECT_EQ(
      play.dump(),
      R"({"t":2000,"call":"play","channel":1,"file":"sound/bgm1.wav","loops":-1,"fadeIn":0,"accepted":true})");
  auto store = app::traceCall(
      5, "storePage",
      {{"id", "com.x"}, {"stores", {"google"}}, {"url", "https://..."}, {"opened", true}});
  EXPECT_EQ(store.dump(), R"({"t":5,"call":"storePage","id":"com.x","stores":["google"]})");
  EXPECT_EQ(app::traceCall(1, "exit", {}).dump(), R"({"t":1,"call":"exit"})");
  // A kind that isn't traced gives null, which sets it apart from exit, whose line holds just t
  // and call.
  EXPECT_TRUE(app::traceCall(0, "idleTimer", {{"enabled", false}}).is_null());
}

}  // namespace
