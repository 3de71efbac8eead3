/*
 * Turns the display tree into JSON for the trace. The stage is the root, and each child is written
 * by a function that calls itself for the children of groups. Coordinates and other measured
 * values pass through one rounding function, so tiny floating-point differences mostly vanish from
 * the output. Keys appear in the order they are assigned, because the JSON type keeps insertion
 * order.
 */
#include "app/trace_node.h"

#include <cmath>
#include <cstring>

#include "engine/display_types.h"
#include "engine/physics_world.h"
#include "fx/debris_burst.h"
#include "fx/particle_layer.h"

namespace app {

TraceJson traceNumber(double v) {
  if (!std::isfinite(v)) return nullptr;
  double r = std::round(v * 1000.0) / 1000.0;
  if (r == 0) return 0;  // also turns -0 into 0
  // Below 9e15 a double holds whole numbers exactly, so the cast loses nothing: 2.0004 rounds to
  // 2.0 and is written as 2, while 1.23456 stays a fraction, 1.235.
  if (std::fabs(r) < 9e15 && r == std::floor(r)) return static_cast<int64_t>(r);
  return r;
}

namespace {

// Live particles of an effect's layer.
size_t particleCount(const engine::DisplayObject& obj) {
  if (auto* layer = dynamic_cast<const fx::ParticleLayer*>(&obj)) return layer->count();
  if (auto* burst = dynamic_cast<const fx::DebrisBurst*>(&obj)) return burst->count();
  return 0;
}

}  // namespace

// Keys for file, text, tags, count and body are left out when they do not apply, not written as
// null. Reordering the assignments reorders the trace.
TraceJson traceNode(const engine::DisplayObject& obj) {
  TraceJson n;
  const char* type = obj.typeName();
  n["type"] = type;
  n["x"] = traceNumber(obj.x);
  n["y"] = traceNumber(obj.y);
  n["rotation"] = traceNumber(obj.rotation);
  n["xScale"] = traceNumber(obj.xScale);
  n["yScale"] = traceNumber(obj.yScale);
  n["alpha"] = traceNumber(obj.alpha);
  n["visible"] = obj.isVisible;
  n["w"] = traceNumber(obj.width());
  n["h"] = traceNumber(obj.height());

  if (auto* image = dynamic_cast<const engine::Image*>(&obj)) {
    n["file"] = image->file();
  } else if (auto* sprite = dynamic_cast<const engine::Sprite*>(&obj)) {
    n["file"] = sprite->sheet().file;
    n["frame"] = sprite->frame();
  } else if (auto* text = dynamic_cast<const engine::Text*>(&obj)) {
    n["text"] = text->text();
  }
  for (const char* tag : {"myName", "myType"})
    if (obj.hasTag(tag)) n[tag] = obj.tag(tag);

  bool particles = std::strcmp(type, "particles") == 0;
  if (particles) n["count"] = particleCount(obj);

  if (const engine::Body* body = obj.body(); body && body->valid()) {
    engine::Vec2 v = body->velocity();
    TraceJson b;
    b["vx"] = traceNumber(v.x);
    b["vy"] = traceNumber(v.y);
    b["active"] = body->isActive();
    n["body"] = std::move(b);
  }

  // An effect's particles are summed up by their count; every other group lists its children.
  if (auto* group = dynamic_cast<const engine::Group*>(&obj); group && !particles) {
    TraceJson kids = TraceJson::array();
    for (auto& c : group->children()) kids.push_back(traceNode(*c));
    n["children"] = std::move(kids);
  }
  return n;
}

TraceJson traceStage(const engine::Stage& stage) {
  TraceJson n;
  n["type"] = "stage";
  n["x"] = traceNumber(stage.x);
  n["y"] = traceNumber(stage.y);
  TraceJson kids = TraceJson::array();
  for (auto& c : stage.children()) kids.push_back(traceNode(*c));
  n["children"] = std::move(kids);
  return n;
}

}  // namespace app
