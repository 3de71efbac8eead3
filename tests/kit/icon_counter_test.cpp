/*
 * Checks a counter drawn as a row of eight ship icons: where the icons stand, which image they use
 * and how many show for a value. Each test builds its own engine and counter, so nothing carries
 * over.
 */
#include "kit/icon_counter.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/engine_options.h"

namespace kit {
namespace {

TEST(IconCounter, RowOfEightCentredOnItsPoint) {
  engine::Engine eng{test_support::contentOptions()};
  auto lives = newIconCounter(eng, eng.stage(), {.x = 90, .y = 20, .value = 3});
  ASSERT_EQ(lives->iconImages().size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    auto& icon = *lives->iconImages()[i];
    double wx, wy;
    icon.worldTransform().apply(0, 0, wx, wy);
    // The centres run from 20 to 160 in steps of 20, so their mean is the given x of 90.
    EXPECT_DOUBLE_EQ(wx, 20.0 + 20.0 * static_cast<double>(i));
    EXPECT_DOUBLE_EQ(wy, 20);
    EXPECT_EQ(icon.file(), "images/ship.png");
    EXPECT_EQ(icon.width(), 20);
    EXPECT_EQ(icon.height(), 23);
  }
  EXPECT_EQ(lives->get(), 3);
}

TEST(IconCounter, SetClampsAndShowsTheLeftmostIcons) {
  engine::Engine eng{test_support::contentOptions()};
  auto lives = newIconCounter(eng, eng.stage(), {.x = 90, .y = 20});
  struct Case {
    int set, get;
  };
  // One counter takes these values in turn, so icons must come back as well as go: 12 is cut to 8,
  // then 0 hides the whole row.
  for (Case c : {Case{5, 5}, Case{-1, 0}, Case{12, 8}, Case{0, 0}, Case{8, 8}, Case{1, 1}}) {
    lives->set(c.set);
    EXPECT_EQ(lives->get(), c.get) << c.set;
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(lives->iconImages()[static_cast<size_t>(i)]->isVisible, i < c.get)
          << "set " << c.set << " icon " << i + 1;
  }
}

}  // namespace
}  // namespace kit
