#pragma once
#include <nlohmann/json.hpp>

#include "engine/display_object.h"

namespace app {

using TraceJson = nlohmann::ordered_json;

// A number as the trace writes it: rounded to 3 decimals, whole values as integers, -0 as 0,
// and null for a value that is not finite.
TraceJson traceNumber(double v);

// One display object and, for groups, everything below it, back to front: its type, place,
// scale, opacity, visibility and drawn size, plus the image or sprite sheet file, the sprite
// frame, the text, the "myName" and "myType" tags, the live particle count and the body's
// velocity and state when it has them.
TraceJson traceNode(const engine::DisplayObject& obj);

// The stage as the root of the trace: type, place and children.
TraceJson traceStage(const engine::Stage& stage);

}  // namespace app
