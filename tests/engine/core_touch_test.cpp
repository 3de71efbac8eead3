/*
 * Sends touches at stage coordinates and checks which objects hear of them and in which phases. A
 * touch goes to the top-most object under it and on to those below until a listener consumes it.
 * Once an object has taken focus for a touch id, the later phases of that id go to it wherever the
 * finger is. The rectangles use a recording listener for this, while the image button is checked
 * through its own events and pressed state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display_types.h"
#include "engine/engine.h"
#include "engine/image_button.h"

using engine::Engine;
using engine::TouchEvent;
using engine::TouchPhase;

namespace {
// Records the phases a rectangle's listener sees; takes focus on "began" like a control.
struct Probe {
  std::shared_ptr<engine::Rect> rect;
  std::vector<std::string> phases;
  // The listener keeps a pointer to this Probe and a reference to the engine, so a Probe must stay
  // where it was built, without being copied or moved, for as long as touches are sent.
  Probe(Engine& eng, double x, double y, double w, double h, bool consume = true,
        bool focus = true) {
    rect = eng.addRect(eng.stage(), x, y, w, h);
    rect->addTouchListener([this, &eng, consume, focus](TouchEvent& e) {
      phases.push_back(e.phaseName());
      // Focus is taken for this touch id alone, which leaves other fingers free to work other
      // objects.
      if (focus && e.phase == TouchPhase::Began) eng.input().setFocus(rect.get(), e.id);
      return consume;
    });
  }
};
}  // namespace

TEST(Touch, TopMostObjectFirstAndConsumptionStopsTheRest) {
  Engine eng;
  // Both lie on the same spot and the later one is on top. It consumes the touch, so the earlier
  // one hears nothing.
  Probe below(eng, 100, 100, 50, 50);
  Probe above(eng, 100, 100, 50, 50);
  eng.touch(TouchPhase::Began, 1, 100, 100);
  EXPECT_EQ(above.phases.size(), 1u);
  EXPECT_TRUE(below.phases.empty());

  Probe passThrough(eng, 300, 100, 50, 50, /*consume=*/false, /*focus=*/false);
  Probe under(eng, 300, 100, 50, 50, true, false);
  // Added first and therefore underneath; raised so that it is asked before the other. Since it
  // does not consume the touch, both record it.
  passThrough.rect->toFront();
  eng.touch(TouchPhase::Began, 2, 300, 100);
  EXPECT_EQ(passThrough.phases.size(), 1u);
  EXPECT_EQ(under.phases.size(), 1u);
}

TEST(Touch, FocusFollowsOneTouchWhileASecondFingerWorksAnotherControl) {
  Engine eng;
  Probe slider(eng, 60, 280, 100, 50);
  Probe button(eng, 440, 280, 70, 70);
  eng.touch(TouchPhase::Began, 1, 60, 280);
  eng.touch(TouchPhase::Began, 2, 440, 280);
  eng.touch(TouchPhase::Moved, 1, 300, 100);  // far outside the slider: still its touch
  eng.touch(TouchPhase::Ended, 2, 440, 280);
  eng.touch(TouchPhase::Ended, 1, 300, 100);
  EXPECT_EQ(slider.phases, (std::vector<std::string>{"began", "moved", "ended"}));
  EXPECT_EQ(button.phases, (std::vector<std::string>{"began", "ended"}));
  // Both fingers have been lifted, so no touch may be left behind as active.
  EXPECT_EQ(eng.input().activeTouches(), 0u);
}

TEST(Touch, HiddenObjectsAndRotatedBoundsAreHitTestedProperly) {
  Engine eng;
  Probe p(eng, 240, 160, 100, 10);
  // The turned bounds run from 235 to 245 across and from 110 to 210 down. (240, 200) hits only
  // because of the turn, while (280, 160) would have hit the unturned rectangle and now misses.
  p.rect->rotation = 90;  // now 10 wide, 100 tall
  eng.touch(TouchPhase::Began, 1, 240, 200);
  eng.touch(TouchPhase::Ended, 1, 240, 200);
  eng.touch(TouchPhase::Began, 2, 280, 160);
  EXPECT_EQ(p.phases, (std::vector<std::string>{"began", "ended"}));
  p.rect->isVisible = false;
  // The centre of the rectangle, a sure hit if it were visible; the list stays at two.
  eng.touch(TouchPhase::Began, 3, 240, 160);
  EXPECT_EQ(p.phases.size(), 2u);
}

TEST(ImageButton, BeganOnPressEndedOnlyOnReleaseInside) {
  Engine eng;
  std::vector<std::string> got;
  // Placed by its top left corner, not its centre: it spans 185 to 285 across and 210 to 310 down,
  // with (235, 260) in the middle.
  auto b = eng.addImageButton(eng.stage(),
                              {.left = 185,
                               .top = 210,
                               .width = 100,
                               .height = 100,
                               .upImage = "a.png",
                               .downImage = "b.png",
                               .id = "button_1",
                               .onEvent = [&](const engine::ButtonEvent& e) {
                                 got.push_back(std::string(e.phaseName()) + ":" + e.target->id());
                                 return true;
                               }});
  eng.touch(TouchPhase::Began, 1, 235, 260);
  EXPECT_TRUE(b->pressed());
  // Sliding off releases the look of the button but does not end the touch: coming back presses it
  // again. Neither move sends an event, as the final list shows.
  eng.touch(TouchPhase::Moved, 1, 400, 260);
  EXPECT_FALSE(b->pressed());
  eng.touch(TouchPhase::Moved, 1, 285, 310);  // the corner counts as inside
  EXPECT_TRUE(b->pressed());
  eng.touch(TouchPhase::Ended, 1, 285, 310);
  EXPECT_FALSE(b->pressed());
  eng.touch(TouchPhase::Began, 2, 235, 260);
  eng.touch(TouchPhase::Ended, 2, 10, 10);  // released outside: nothing
  EXPECT_EQ(got, (std::vector<std::string>{"began:button_1", "ended:button_1", "began:button_1"}));
}
