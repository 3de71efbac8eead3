#pragma once
#include <map>
#include <string>
#include <tuple>

#include "engine/native_alert_layout.h"

struct SDL_Surface;

namespace engine {

class FontCache;
class RenderContext;

// Draws an alert as the system would: the screen dimmed behind it, a rounded light panel
// with a shadow, the title in bold, the message, and the buttons in a row under a hairline,
// the pressed one highlighted. Text is rendered once per size and kept until clear().
class AlertView {
 public:
  explicit AlertView(FontCache& fonts);
  ~AlertView();
  AlertView(const AlertView&) = delete;
  AlertView& operator=(const AlertView&) = delete;

  // Content height of a text at one device pixel per content unit.
  double measureHeight(const std::string& text, bool bold, double size, double wrapWidth);
  // pressed: 1-based button shown held down, or 0; focused: the one ringed, or 0.
  void draw(RenderContext& ctx, const AlertContent& content, const AlertLayout& layout, int pressed,
            int focused = 0);
  void clear();

 private:
  // White text, wrapped and centred at wrapPx (0: one line); nullptr without a font.
  SDL_Surface* text(const std::string& s, bool bold, int px, int wrapPx);
  void drawText(RenderContext& ctx, const std::string& s, bool bold, double size,
                const AlertBox& box, bool wrap, unsigned char r, unsigned char g, unsigned char b);

  FontCache& fonts_;
  std::map<std::tuple<std::string, bool, int, int>, SDL_Surface*> surfaces_;
};

}  // namespace engine
