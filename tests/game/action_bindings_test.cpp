/*
 * Checks the lookup from keys and pad buttons to game actions, first with the default bindings and
 * then after rebinding. Each test builds its own bindings, so no state passes between them. The
 * second test is one running sequence: each rebinding starts from what the earlier ones left, so
 * its steps cannot be reordered.
 */
#include "game/action_bindings.h"

#include <gtest/gtest.h>

namespace {

using engine::Key;
using engine::PadButton;
using game::Action;
using game::ActionBindings;

TEST(ActionBindings, DefaultsAndTheSecondKeysDriveTheActions) {
  ActionBindings b;
  struct Case {
    Key key;
    std::optional<Action> action;
  };
  for (const Case& c :
       {Case{Key::Left, Action::Left}, Case{Key::A, Action::Left}, Case{Key::Right, Action::Right},
        Case{Key::D, Action::Right}, Case{Key::Up, Action::Thrust}, Case{Key::W, Action::Thrust},
        Case{Key::Space, Action::Fire}, Case{Key::MouseRight, Action::Fire},
        Case{Key::P, Action::Pause}, Case{Key::Escape, Action::Pause},
        Case{Key::Return, std::nullopt}, Case{Key::M, std::nullopt}}) {
    // Names the key in a failure, since all the cases share one expectation.
    SCOPED_TRACE(engine::keyName(c.key));
    EXPECT_EQ(b.actionOfKey(c.key), c.action);
  }
  EXPECT_EQ(b.actionOfPad(PadButton::A), Action::Fire);
  EXPECT_EQ(b.actionOfPad(PadButton::B), Action::Thrust);
  EXPECT_EQ(b.actionOfPad(PadButton::RightTrigger), Action::Thrust);
  EXPECT_EQ(b.actionOfPad(PadButton::Start), Action::Pause);
  EXPECT_EQ(b.actionOfPad(PadButton::X), std::nullopt);
  // Names must survive the round trip for each action in kActions, because binding by name depends
  // on readable names.
  for (Action a : game::kActions) EXPECT_EQ(game::actionByName(game::actionName(a)), a);
  EXPECT_EQ(game::actionByName("jump"), std::nullopt);
}

TEST(ActionBindings, ABoundKeyIsTakenFromTheActionThatHadItWhichGetsTheOldOne) {
  ActionBindings b;
  ASSERT_TRUE(b.bindKeyByName(Action::Left, "right"));
  EXPECT_EQ(b.key(Action::Left), Key::Right);
  EXPECT_EQ(b.key(Action::Right), Key::Left);  // swapped, so no action is left without a key

  // A second key bound elsewhere does that instead; unbound again it is a second key again.
  ASSERT_TRUE(b.bindKey(Action::Fire, Key::A));
  EXPECT_EQ(b.actionOfKey(Key::A), Action::Fire);
  // A was only a second key of Left, so nothing is swapped: Fire moves from Space to A and Space
  // drives nothing.
  EXPECT_EQ(b.actionOfKey(Key::Space), std::nullopt);
  ASSERT_TRUE(b.bindKeyByName(Action::Fire, "left shift"));
  // A falls back to Left even though Left's main key is now Right.
  EXPECT_EQ(b.actionOfKey(Key::A), Action::Left);

  ASSERT_TRUE(b.bindPadByName(Action::Fire, "x"));
  EXPECT_EQ(b.actionOfPad(PadButton::X), Action::Fire);
  // X had no action to swap with, so the button Fire gave up is left unbound.
  EXPECT_EQ(b.actionOfPad(PadButton::A), std::nullopt);

  // The copy shows that a refused binding changes nothing at all, not just the action it named.
  const ActionBindings before = b;
  EXPECT_FALSE(b.bindKey(Action::Thrust, Key::F11));  // fullscreen stays fullscreen
  EXPECT_FALSE(b.bindKeyByName(Action::Thrust, "hyper"));
  EXPECT_FALSE(b.bindPadByName(Action::Thrust, "paddle"));
  EXPECT_EQ(b, before);
  // Guards the comparison above: an equality that always held would fail here, as b has been
  // rebound.
  EXPECT_FALSE(b == ActionBindings{});
}

}  // namespace
