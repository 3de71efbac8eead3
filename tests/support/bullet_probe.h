#pragma once
// A stand-in for one of the ship's bullets.
#include <memory>

#include "engine/engine.h"
#include "game/object_kind.h"
#include "game/scene_state.h"

namespace test_support {

// A still bullet-like probe at (x, y) in `parent`: the bullets' tag, kind and filter, no velocity
// and no lifetime. Whatever it lies on is shot.
inline std::shared_ptr<engine::Rect> addBullet(engine::Engine& eng, engine::Group& parent, double x,
                                               double y) {
  auto b = eng.addRect(parent, x, y, 4, 4);
  b->setTag("myName", "aBullet");
  game::setKind(*b, game::ObjectKind::Bullet);
  eng.physics().addBody(b, {.radius = 2, .isSensor = true, .filter = game::filters::bulletFilter});
  return b;
}

}  // namespace test_support
