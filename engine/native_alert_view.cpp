/*
 * Paints an alert with SDL from boxes laid out beforehand in content units. Measuring and drawing
 * both take their text from one cache of rendered surfaces, keyed by string, weight, pixel size
 * and wrap width. Measuring renders at one pixel per unit and drawing at the letterbox's scale, so
 * at other scales the two hold separate entries. Text is rendered in white and given its colour at
 * the draw, which keeps colour out of the key. Surfaces live until clear(); the textures made from
 * them last for one drawText call.
 */
#include "engine/native_alert_view.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display_object.h"
#include "engine/font_cache.h"
#include "engine/render_context.h"

namespace engine {

namespace {
constexpr const char* kRegularFont = "ui-regular";
constexpr const char* kBoldFont = "ui-bold";

constexpr Color kPanel{250, 250, 252, 255};
constexpr Color kShadow{0, 0, 0, 38};
constexpr Color kHairline{206, 206, 212, 255};
constexpr Color kHighlight{226, 228, 236, 255};
constexpr Color kTitle{22, 22, 28, 255};
constexpr Color kMessage{82, 84, 96, 255};
constexpr Color kAccent{0, 110, 230, 255};
constexpr Color kFocusRing{0, 110, 230, 255};  // the accent, as a frame
constexpr double kDim = 0.5;

// A rounded rectangle as one convex fan around its centre: the triangles share their
// vertices exactly, so no seam or double-blended edge shows at any output scale.
void fillRounded(RenderContext& ctx, const AlertBox& b, double radius, Color c) {
  constexpr int kArcSteps = 8;
  // Beyond half the shorter side the corner arcs would cross. The box must not have a negative
  // size, as std::clamp needs an upper bound no lower than 0.
  radius = std::clamp(radius, 0.0, std::min(b.width, b.height) / 2);
  const Transform dev = ctx.device();
  SDL_Color col{c.r, c.g, c.b, c.a};
  std::vector<SDL_Vertex> v;
  auto add = [&](double x, double y) {
    double ox, oy;
    dev.apply(x, y, ox, oy);
    v.push_back({{static_cast<float>(ox), static_cast<float>(oy)}, col, {0, 0}});
  };
  add(b.centreX(), b.centreY());
  // Clockwise on the screen (y down): bottom-right, bottom-left, top-left, top-right.
  const double cx[4] = {b.left + b.width - radius, b.left + radius, b.left + radius,
                        b.left + b.width - radius};
  const double cy[4] = {b.top + b.height - radius, b.top + b.height - radius, b.top + radius,
                        b.top + radius};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= kArcSteps; ++i) {
      // Corner k sweeps the quarter turn from k * 90 degrees: k = 0 runs from the right edge (0)
      // to the bottom edge (90), where k = 1 goes on. Nine points a corner make a rim of 36.
      double a = (k + static_cast<double>(i) / kArcSteps) * kPi / 2;
      add(cx[k] + radius * std::cos(a), cy[k] + radius * std::sin(a));
    }
  std::vector<int> idx;
  const int rim = static_cast<int>(v.size()) - 1;
  for (int i = 0; i < rim; ++i) {
    idx.push_back(0);
    idx.push_back(1 + i);
    // The modulo closes the fan: with 36 rim points, i = 35 joins vertex 36 back to vertex 1.
    // Vertex 0 is the centre.
    idx.push_back(1 + (i + 1) % rim);
  }
  // Geometry without a texture takes the renderer's blend mode; without this the translucent
  // shadow could come out opaque.
  SDL_SetRenderDrawBlendMode(ctx.renderer(), SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(ctx.renderer(), nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}
}  // namespace

// Only a reference is kept, so the font cache must outlive the view.
AlertView::AlertView(FontCache& fonts) : fonts_(fonts) {}

AlertView::~AlertView() { clear(); }

void AlertView::clear() {
  for (auto& [key, s] : surfaces_)
    if (s) SDL_FreeSurface(s);
  surfaces_.clear();
}

// The cache owns the returned surface: callers must not free it, and it dangles after clear(). A
// failed render is stored as nullptr too, so it is not tried again until clear().
SDL_Surface* AlertView::text(const std::string& s, bool bold, int px, int wrapPx) {
  auto key = std::make_tuple(s, bold, px, wrapPx);
  auto it = surfaces_.find(key);
  if (it != surfaces_.end()) return it->second;
  SDL_Surface* surface = nullptr;
  if (TTF_Font* font = fonts_.get(bold ? kBoldFont : kRegularFont, px)) {
    SDL_Color white{255, 255, 255, 255};
    if (wrapPx > 0) {
      // The alignment belongs to the font rather than to the call, so it is set before each
      // wrapped render.
      TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
      surface = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, static_cast<Uint32>(wrapPx));
    } else {
      surface = TTF_RenderUTF8_Blended(font, s.c_str(), white);
    }
  }
  surfaces_[key] = surface;
  return surface;
}

double AlertView::measureHeight(const std::string& s, bool bold, double size, double wrapWidth) {
  SDL_Surface* surface =
      text(s, bold, static_cast<int>(std::lround(size)), static_cast<int>(std::lround(wrapWidth)));
  // Without a surface the height is guessed as one line: size 12 gives 15.6.
  return surface ? surface->h : size * 1.3;
}

void AlertView::drawText(RenderContext& ctx, const std::string& s, bool bold, double size,
                         const AlertBox& box, bool wrap, unsigned char r, unsigned char g,
                         unsigned char b) {
  if (s.empty()) return;
  const Letterbox& lb = ctx.letterbox();
  double scale = lb.scale;
  SDL_Surface* surface = text(s, bold, static_cast<int>(std::lround(size * scale)),
                              wrap ? static_cast<int>(std::lround(box.width * scale)) : 0);
  if (!surface) return;
  // Pixels back to content units. Text may wrap differently at this scale than when it was
  // measured, so it can turn out taller than its box.
  double w = surface->w / scale, h = surface->h / scale;
  // A label wider than its box is shrunk to fit rather than spilling over.
  double fit = std::min({1.0, box.width / std::max(w, 1e-9), box.height / std::max(h, 1e-9)});
  // One factor for both sides keeps the letters' shape: a 120 x 20 label in a box 60 wide gets 0.5
  // and is drawn 60 x 10. Small text is not enlarged.
  w *= fit;
  h *= fit;
  // Whole device pixels keep the glyphs sharp.
  Vec2 device = lb.toDevice(box.centreX() - w / 2, box.centreY() - h / 2);
  Vec2 corner = lb.toContent(std::round(device.x), std::round(device.y));
  double left = corner.x, top = corner.y;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(ctx.renderer(), surface);
  if (!tex) return;
  ctx.drawTexture(tex, nullptr, left, top, w, h, Transform{}, 1.0, Color{r, g, b, 255},
                  BlendMode::Normal);
  SDL_DestroyTexture(tex);
}

// Paints from back to front, so the order of the steps matters: the highlight has to lie under the
// labels. The content must hold at least as many buttons as the layout, since the layout's count
// indexes both.
void AlertView::draw(RenderContext& ctx, const AlertContent& content, const AlertLayout& layout,
                     int pressed, int focused) {
  using M = AlertMetrics;
  // Offsets and output size are in device pixels, hence the divisions below: a band of 100 pixels
  // at scale 2 begins at -50 units.
  const Letterbox& lb = ctx.letterbox();
  const double hair = 1.0 / lb.scale;  // one device pixel
  Transform id;

  // Dim the whole output, letterbox bands included.
  ctx.fillRect(-lb.offsetX / lb.scale, -lb.offsetY / lb.scale, lb.outputWidth / lb.scale,
               lb.outputHeight / lb.scale, id, Color{0, 0, 0, 255}, kDim, BlendMode::Normal);

  const AlertBox& p = layout.panel;
  // A soft shadow: a few widening translucent layers under the panel.
  for (int i = 3; i >= 1; --i)
    fillRounded(ctx, {p.left - i, p.top - i + 2, p.width + 2 * i, p.height + 2 * i}, M::kRadius + i,
                kShadow);
  // The opaque panel leaves just the shadow's rim in view. The widest layer, grown by 3 and
  // lowered by 2, shows 1 unit above the panel, 3 at the sides and 5 below.
  fillRounded(ctx, p, M::kRadius, kPanel);

  drawText(ctx, content.title, true, M::kTitleSize, layout.title, true, kTitle.r, kTitle.g,
           kTitle.b);
  drawText(ctx, content.message, false, M::kMessageSize, layout.message, true, kMessage.r,
           kMessage.g, kMessage.b);

  const AlertBox& row = layout.row;
  // The range check covers 0, meaning none, as well as an index this layout does not have.
  if (pressed >= 1 && pressed <= static_cast<int>(layout.buttons.size())) {
    const AlertBox& cell = layout.buttons[static_cast<size_t>(pressed) - 1];
    const double inset = 4;
    fillRounded(
        ctx, {cell.left + inset, cell.top + inset, cell.width - 2 * inset, cell.height - 2 * inset},
        M::kRadius - inset, kHighlight);
  }
  if (focused >= 1 && focused <= static_cast<int>(layout.buttons.size())) {
    // The keys' and pads' choice: a ring two content units wide just inside the cell.
    const AlertBox& cell = layout.buttons[static_cast<size_t>(focused) - 1];
    // Four bars form the ring. They overlap at the corners, which does not show because the colour
    // is opaque.
    const double in = 4, w = 2;
    const double l = cell.left + in, t = cell.top + in;
    const double cw = cell.width - 2 * in, ch = cell.height - 2 * in;
    ctx.fillRect(l, t, cw, w, id, kFocusRing, 1, BlendMode::Normal);
    ctx.fillRect(l, t + ch - w, cw, w, id, kFocusRing, 1, BlendMode::Normal);
    ctx.fillRect(l, t, w, ch, id, kFocusRing, 1, BlendMode::Normal);
    ctx.fillRect(l + cw - w, t, w, ch, id, kFocusRing, 1, BlendMode::Normal);
  }
  ctx.fillRect(row.left, row.top, row.width, hair, id, kHairline, 1, BlendMode::Normal);
  // Starts at 1 because a divider stands at a button's left edge and the first button needs none:
  // three buttons get two lines.
  for (size_t i = 1; i < layout.buttons.size(); ++i)
    ctx.fillRect(layout.buttons[i].left, row.top, hair, row.height, id, kHairline, 1,
                 BlendMode::Normal);
  for (size_t i = 0; i < layout.buttons.size(); ++i) {
    // A copy narrowed by 6 units on each side, so the centre stays put and a long label shrinks
    // before it touches a divider.
    AlertBox label = layout.buttons[i];
    label.left += 6;
    label.width -= 12;
    drawText(ctx, content.buttons[i], false, M::kButtonSize, label, false, kAccent.r, kAccent.g,
             kAccent.b);
  }
}

}  // namespace engine
