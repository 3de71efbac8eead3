/*
 * Shows one advert image as an engine overlay and turns touches on it into closing it or opening
 * its page. The boxes are worked out afresh from the engine's current letterbox in content units
 * and become device pixels only for drawing, so touches and picture share one geometry. A press is
 * remembered when it begins and acted on when it ends, provided the finger lifts in the same area.
 * present() registers the view with the engine and takeDown() unregisters it, with onScreen_
 * guarding both against repeats.
 */
#include "ads/advert_view.h"

#include <algorithm>
#include <cmath>

#include "engine/call_log.h"
#include "engine/engine.h"
#include "engine/native_services.h"
#include "engine/render_context.h"

namespace ads {

namespace {

constexpr double kCloseSize = 32;  // content units
// The close control takes touches on a thumb-sized square around what it draws (40 units are
// 46-49 CSS px on a phone held sideways).
constexpr double kCloseTouchSize = 40;
constexpr double kCloseInset = 6;

// Rounds both corners and takes the size from their difference, so boxes that share an edge in
// content units share it in pixels too. Corners at 10.4 and 20.6 give 10 and 21, a width of 11,
// where rounding the width 10.2 by itself would give 10.
engine::DeviceRect toDevice(const engine::Letterbox& lb, const ContentBox& box) {
  engine::Vec2 p0 = lb.toDevice(box.left, box.top);
  engine::Vec2 p1 = lb.toDevice(box.left + box.width, box.top + box.height);
  int l = static_cast<int>(std::lround(p0.x)), t = static_cast<int>(std::lround(p0.y));
  return {l, t, static_cast<int>(std::lround(p1.x)) - l, static_cast<int>(std::lround(p1.y)) - t};
}

void drawCloseControl(engine::RenderContext& ctx, const engine::DeviceRect& box) {
  const engine::Color white{255, 255, 255, 255};
  ctx.fillDevice(box, {20, 20, 20, 200});
  ctx.outlineDevice(box, white);
  // A 48 pixel box gets pad 12 and thick 4: the cross runs from offset 12 to 35, and d goes from
  // -2 to 2.
  int pad = std::max(3, box.w / 4);
  int thick = std::max(1, box.w / 12);
  int x0 = box.x + pad, y0 = box.y + pad, x1 = box.x + box.w - 1 - pad,
      y1 = box.y + box.h - 1 - pad;
  for (int d = -thick / 2; d <= thick / 2; ++d) {
    ctx.lineDevice(x0 + d, y0, x1 + d, y1, white);
    ctx.lineDevice(x0 + d, y1, x1 + d, y0, white);
  }
}

}  // namespace

AdvertView::AdvertView(engine::Engine& eng, int width, int height, std::vector<std::uint8_t> rgba,
                       std::string clickUrl, std::function<void()> onClose)
    : eng_(eng),
      image_(width, height, std::move(rgba)),
      clickUrl_(std::move(clickUrl)),
      onClose_(std::move(onClose)) {}

// The engine was handed a plain pointer to this view, so it must be unregistered before the object
// goes.
AdvertView::~AdvertView() { takeDown(); }

void AdvertView::present() {
  if (onScreen_) return;
  onScreen_ = true;
  // Forgets a press left from an earlier showing, so a touch ending now needs a new Began to have
  // an effect.
  pressed_ = Pressed::None;
  eng_.addOverlay(this);
}

void AdvertView::takeDown() {
  if (!onScreen_) return;
  onScreen_ = false;
  eng_.removeOverlay(this);
}

ContentBox AdvertView::imageBox() const {
  const engine::Letterbox& lb = eng_.letterbox();
  // The whole output, in content units.
  double outLeft = -lb.offsetX / lb.scale, outTop = -lb.offsetY / lb.scale;
  double outW = lb.outputWidth / lb.scale, outH = lb.outputHeight / lb.scale;
  // The smaller ratio makes the whole image fit. With scale 2, offsetX 100 and a 1000 x 600
  // output, the output is 500 x 300 units starting at -50; a 400 x 300 image gets s = 1 and its
  // left edge at -50 + 50 = 0.
  double s = std::min(outW / image_.width(), outH / image_.height());
  double w = image_.width() * s, h = image_.height() * s;
  return {outLeft + (outW - w) / 2, outTop + (outH - h) / 2, w, h};
}

ContentBox AdvertView::closeBox() const {
  ContentBox img = imageBox();
  return {img.left + img.width - kCloseInset - kCloseSize, img.top + kCloseInset, kCloseSize,
          kCloseSize};
}

ContentBox AdvertView::closeTouchBox() const {
  ContentBox box = closeBox();
  // (40 - 32) / 2 = 4 units on each side, less than the inset of 6, so the touch area does not
  // pass the image's top or right edge.
  const double grow = (kCloseTouchSize - kCloseSize) / 2;
  return {box.left - grow, box.top - grow, box.width + 2 * grow, box.height + 2 * grow};
}

void AdvertView::drawOverlay(engine::RenderContext& ctx) {
  if (!ctx.renderer()) return;
  ctx.paintOutput({0, 0, 0, 255});
  image_.draw(ctx, toDevice(ctx.letterbox(), imageBox()));
  drawCloseControl(ctx, toDevice(ctx.letterbox(), closeBox()));
}

bool AdvertView::overlayTouch(const engine::TouchEvent& e) {
  if (!onScreen_) return false;
  switch (e.phase) {
    case engine::TouchPhase::Began:
      // The close area lies over the image, so it has to be tested first.
      pressed_ = closeTouchBox().contains(e.x, e.y) ? Pressed::Close
                 : imageBox().contains(e.x, e.y)    ? Pressed::Advert
                                                    : Pressed::None;
      break;
    case engine::TouchPhase::Ended: {
      Pressed p = pressed_;
      pressed_ = Pressed::None;
      if (p == Pressed::Close && closeTouchBox().contains(e.x, e.y)) {
        close();
      } else if (p == Pressed::Advert && !clickUrl_.empty() && imageBox().contains(e.x, e.y) &&
                 !closeTouchBox().contains(e.x, e.y)) {
        if (!eng_.native().openUrl(clickUrl_)) {
          // No page opened (a page the system refuses has its line from the engine): the
          // advert stays up until it is closed.
        }
      }
      break;
    }
    case engine::TouchPhase::Cancelled:
      pressed_ = Pressed::None;
      break;
    case engine::TouchPhase::Moved:
      break;
  }
  return true;  // nothing below the advert sees a touch while it is up
}

bool AdvertView::overlayBack() {
  if (!onScreen_) return false;
  close();
  return true;
}

void AdvertView::close() {
  // Taken down before the callback runs, so onClose_ finds the advert off screen and may call
  // present() without having it undone here.
  takeDown();
  eng_.calls().record(eng_.now(), "adsClosed");
  if (onClose_) onClose_();
}

}  // namespace ads
