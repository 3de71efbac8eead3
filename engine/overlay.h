#pragma once
#include "engine/touch_event.h"

namespace engine {

class RenderContext;

// Something the engine draws above the whole display tree (a native alert, an advert) and
// that sees touches before the tree does.
class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual bool overlayActive() const = 0;
  virtual void drawOverlay(RenderContext& ctx) = 0;
  // true: the touch is consumed and the display tree does not see it.
  virtual bool overlayTouch(const TouchEvent& event) = 0;
  // The Escape key or the window's back action; true when handled.
  virtual bool overlayBack() { return false; }
};

}  // namespace engine
