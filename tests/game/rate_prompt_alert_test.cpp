// The game-over screen's exit button and its rate-and-exit alert.
#include "engine/call_log.h"
#include "engine/native_services.h"
#include "game/rate_prompt.h"
#include "hazards_fixture.h"

namespace hazards_test {
namespace {

// The game-over screen is opened straight through the flow, with no game played before it, and
// gets 100 ms before a test touches it.
class RatePromptTest : public HazardsTest {
 protected:
  void SetUp() override {
    HazardsTest::SetUp();
    startAtMenuWithStores();
    g().flow.open(game::Screen::GameOver);
    eng().advance(100);
  }
  // Sends only the touch down, at the button's own position, and never lifts the finger. Each
  // press therefore takes a fresh touch id, since the earlier one is still down.
  void pressExit() {
    auto& exit = g().flow.shown<game::GameOverScreen>()->myButton7;
    ASSERT_TRUE(exit && exit->alive());
    eng().touch(engine::TouchPhase::Began, nextTouch_++, exit->x, exit->y);
  }
  int64_t nextTouch_ = 3;
};

TEST_F(RatePromptTest, AlertOpensOnTouchDownWithItsTexts) {
  // Marked before the press, so that a sound started by the press itself would be counted.
  const size_t mark = callMark();
  pressExit();
  ASSERT_TRUE(eng().native().alertOpen()) << "before the finger is lifted";
  auto alerts = eng().calls().named("alert");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].args["title"], "RATE THIS GAME ?");
  EXPECT_EQ(alerts[0].args["message"], "Quarrox Lite");
  EXPECT_EQ(alerts[0].args["buttons"], nlohmann::json::array({"OK", "Cancel", "Exit"}));
  EXPECT_TRUE(soundCalls(mark).empty());
  EXPECT_TRUE(gameOverUp());
}

// Calls the handler directly, without a touch. Ended has to come first: once Began has opened the
// alert, the check that none is open could not pass.
TEST_F(RatePromptTest, OnlyTheBeganPhaseOpensIt) {
  game::exitButtonEvent(g(), {.phase = engine::ButtonPhase::Ended});
  EXPECT_FALSE(eng().native().alertOpen());
  game::exitButtonEvent(g(), {.phase = engine::ButtonPhase::Began});
  EXPECT_TRUE(eng().native().alertOpen());
}

// One answer to the alert and what must follow from it: how many store pages open and whether the
// game asks to exit. The name also becomes the end of the test's name, so it must be unique and
// made of plain letters or digits.
struct Choice {
  const char* name;
  int answer;  // 1 to 3, 0 = dismissed
  int storePages;
  bool exits;
};
class RatePromptChoiceTest : public RatePromptTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(RatePromptChoiceTest, ChoiceActsAndTheScreenStays) {
  const Choice& c = GetParam();
  pressExit();
  ASSERT_TRUE(eng().native().alertOpen());
  // Taken with the alert already open and compared after the answer, so no choice, Exit included,
  // may change what is on the stage.
  const auto before = stageAll();
  ASSERT_TRUE(eng().native().answerAlert(c.answer));
  EXPECT_FALSE(eng().native().alertOpen());
  auto pages = eng().calls().named("storePage");
  // An ASSERT, because pages[0] is read next and must exist.
  ASSERT_EQ(static_cast<int>(pages.size()), c.storePages);
  if (c.storePages) {
    EXPECT_EQ(pages[0].args["id"], "com.example.quarroxfree");  // this free edition
    EXPECT_EQ(pages[0].args["stores"], nlohmann::json::array({"google"}));
  }
  EXPECT_EQ(eng().exitRequested(), c.exits);
  EXPECT_EQ(eng().calls().named("exit").size(), c.exits ? 1u : 0u);
  EXPECT_EQ(stageAll(), before);
  if (c.exits) return;
  // The screen's buttons work as before: the exit button opens another alert, home leaves.
  pressExit();
  EXPECT_TRUE(eng().native().alertOpen());
  // 2 is Cancel, which closes the second alert without a store page or an exit, so that home can
  // be tapped.
  ASSERT_TRUE(eng().native().answerAlert(2));
  tap(g().flow.shown<game::GameOverScreen>()->myButton6);
  EXPECT_FALSE(gameOverUp());
  // Home reaches the menu only through the advert break, so right after the tap the flag is
  // checked and not the menu.
  EXPECT_TRUE(g().flow.returnToMenu);
}

INSTANTIATE_TEST_SUITE_P(Choices, RatePromptChoiceTest,
                         ::testing::Values(Choice{"OK", 1, 1, false}, Choice{"Cancel", 2, 0, false},
                                           Choice{"Exit", 3, 0, true},
                                           Choice{"Dismissed", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hazards_test
