#pragma once
#include "engine/display_object.h"

namespace game {

// What a display object of the game scene is, for the handlers that meet it: set once when
// the object is made, read instead of its "myName" tag (which stays for traces).
enum class ObjectKind : int {
  None = 0,
  Ship,
  Flame,
  Rock,
  Bullet,
  Meteor,
  EnergyBall,
  WrapField,
};

inline void setKind(engine::DisplayObject& object, ObjectKind kind) {
  object.kind = static_cast<int>(kind);
}
inline ObjectKind kindOf(const engine::DisplayObject& object) {
  return static_cast<ObjectKind>(object.kind);
}

}  // namespace game
