#include "game/focus_ring.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/native_services.h"
#include "game/game.h"

namespace game {

namespace {

using engine::DeviceEvent;
using engine::Key;
using engine::PadButton;

// Touch ids of the keyboard's and the pad's presses: negative, so never a finger's.
constexpr int64_t kKeyPress = -7;
constexpr int64_t kPadPress = -9;
// Taps of keys and buttons that also play, followed by these ids.
constexpr int64_t kKeyTap = -107, kPadTap = -109, kPadBackTap = -110;
// A press let go within this is a tap; one held longer is kept for play.
constexpr engine::Micros kTapMicros = 300'000;

// The stick moves the ring once each time it is pushed past this, and again only after it
// came back near the middle.
constexpr double kStickPush = 0.5;
constexpr double kStickBack = 0.3;

constexpr engine::Color kRingColour{255, 214, 64, 255};
constexpr double kRingWidth = 2;
constexpr double kRingMargin = 4;  // between the button's edge and the ring's

struct Box {
  double left, top, right, bottom;
  double cx() const { return (left + right) / 2; }
  double cy() const { return (top + bottom) / 2; }
};

// The object's drawn area in content units, rotation and scale included; a group's is that of
// what it shows. Empty (left > right) when nothing is drawn.
Box boundsOf(const engine::DisplayObject& obj) {
  Box b{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  if (auto* group = dynamic_cast<const engine::Group*>(&obj)) {
    for (const auto& child : group->children()) {
      if (!child->isVisible) continue;
      const Box c = boundsOf(*child);
      b = {std::min(b.left, c.left), std::min(b.top, c.top), std::max(b.right, c.right),
           std::max(b.bottom, c.bottom)};
    }
    if (b.left <= b.right) return b;
  }
  const auto t = obj.worldTransform();
  const double w = obj.width(), h = obj.height();
  const double l = -w * obj.anchorX, tp = -h * obj.anchorY;
  for (auto [px, py] : {std::pair{l, tp}, {l + w, tp}, {l, tp + h}, {l + w, tp + h}}) {
    double x = 0, y = 0;
    t.apply(px, py, x, y);
    b.left = std::min(b.left, x);
    b.top = std::min(b.top, y);
    b.right = std::max(b.right, x);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}

bool isPressKey(Key k) { return k == Key::Return || k == Key::KeypadEnter || k == Key::Space; }

std::optional<FocusRing::Direction> directionOfKey(Key k) {
  using D = FocusRing::Direction;
  switch (k) {
    case Key::Left:
      return D::Left;
    case Key::Right:
      return D::Right;
    case Key::Up:
      return D::Up;
    case Key::Down:
      return D::Down;
    default:
      return std::nullopt;
  }
}

std::optional<FocusRing::Direction> directionOfPad(PadButton b) {
  using D = FocusRing::Direction;
  switch (b) {
    case PadButton::DpLeft:
      return D::Left;
    case PadButton::DpRight:
      return D::Right;
    case PadButton::DpUp:
      return D::Up;
    case PadButton::DpDown:
      return D::Down;
    default:
      return std::nullopt;
  }
}

}  // namespace

// ---- FocusScope ----

FocusScope::FocusScope(Game& g, std::function<void()> back) : g_(g), back_(std::move(back)) {
  g_.focus.open(this);
}

FocusScope::~FocusScope() { g_.focus.close(this); }

void FocusScope::add(const std::shared_ptr<engine::DisplayObject>& target, Press press) {
  assert(target && "a focusable button must exist");
  items_.push_back({target, std::move(press)});
  g_.focus.update();
}

void FocusScope::focus(const engine::DisplayObject* target) {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].target.lock().get() == target) current_ = i;
  g_.focus.update();
}

bool FocusScope::usable(const Item& item) const {
  auto obj = item.target.lock();
  return obj && obj->alive() && obj->effectivelyVisible();
}

engine::DisplayObject* FocusScope::focused() const {
  if (current_ < items_.size() && usable(items_[current_]))
    return items_[current_].target.lock().get();
  // The focused one went: the next one still there.
  for (const auto& item : items_)
    if (usable(item)) return item.target.lock().get();
  return nullptr;
}

// ---- FocusRing ----

FocusRing::~FocusRing() {
  // The engine outlives the game's members; leave nothing of ours in it.
  if (frameHook_) g_.eng().removeFrameHook(frameHook_);
  g_.eng().input().onTouchBegan = nullptr;
  if (ring_) ring_->removeSelf();
}

void FocusRing::connect() {
  if (frameHook_) return;
  g_.eng().input().onTouchBegan = [this] { used(InputDevice::Touch); };
  frameHook_ = g_.eng().addFrameHook([this] { update(); });
}

void FocusRing::used(InputDevice device) {
  if (device == last_) return;
  last_ = device;
  update();
  auto list = watchers_;  // a watcher may unwatch
  // (No structured binding here: the browser build's compiler cannot capture one in a lambda.)
  for (auto& watcher : list) {
    const uint64_t id = watcher.first;
    if (std::any_of(watchers_.begin(), watchers_.end(), [&](auto& w) { return w.first == id; }))
      watcher.second();
  }
}

uint64_t FocusRing::watch(std::function<void()> fn) {
  watchers_.emplace_back(nextWatch_, std::move(fn));
  return nextWatch_++;
}

void FocusRing::unwatch(uint64_t id) {
  watchers_.erase(
      std::remove_if(watchers_.begin(), watchers_.end(), [&](auto& w) { return w.first == id; }),
      watchers_.end());
}

void FocusRing::captureNext(std::function<void(const DeviceEvent&)> fn) {
  capture_ = std::move(fn);
}

engine::DisplayObject* FocusRing::focused() const {
  auto* s = scope();
  return s ? s->focused() : nullptr;
}

void FocusRing::open(FocusScope* scope) {
  scopes_.push_back(scope);
  update();
}

void FocusRing::close(FocusScope* scope) {
  scopes_.erase(std::remove(scopes_.begin(), scopes_.end(), scope), scopes_.end());
  // Presses of the closed scope's buttons end with it; their releases go nowhere.
  held_.clear();
  taps_.clear();
  update();
}

bool FocusRing::ringWanted() const {
  return last_ == InputDevice::Keys || last_ == InputDevice::Pad;
}

void FocusRing::update() {
  auto& eng = g_.eng();
  auto& native = eng.native();
  const bool alert = native.alertOpen();
  // The alert rings its own answer, above everything.
  if (alert && ringWanted() && native.alertFocus() == 0) native.setAlertFocus(1);
  if (alert && !ringWanted() && native.alertFocus() != 0) native.setAlertFocus(0);

  engine::DisplayObject* target = alert || !ringWanted() ? nullptr : focused();
  if (!target) {
    if (ring_) ring_->removeSelf();
    ring_ = nullptr;
    return;
  }
  const Box b = boundsOf(*target);
  if (!ring_) {
    ring_ = eng.addRect(eng.stage(), 0, 0, 1, 1);
    ring_->setTag("myName", "focusRing");
    ring_->hasFill = false;
    ring_->strokeColor = kRingColour;
    ring_->strokeWidth = kRingWidth;
  }
  ring_->setPosition(b.cx(), b.cy());
  ring_->setSize(b.right - b.left + 2 * kRingMargin, b.bottom - b.top + 2 * kRingMargin);
  auto& children = eng.stage().children();
  if (children.empty() || children.back() != ring_) ring_->toFront();
}

void FocusRing::move(Direction d) {
  auto* s = scope();
  if (!s || revealOnly_) return;
  auto* from = s->focused();
  if (!from) return;
  const Box a = boundsOf(*from);
  const double dx = d == Direction::Left ? -1 : d == Direction::Right ? 1 : 0;
  const double dy = d == Direction::Up ? -1 : d == Direction::Down ? 1 : 0;
  // The nearest button that way, what lies off to the side counting double.
  double best = std::numeric_limits<double>::max();
  std::optional<size_t> pick;
  for (size_t i = 0; i < s->items_.size(); ++i) {
    const auto& item = s->items_[i];
    auto obj = item.target.lock();
    if (!s->usable(item) || obj.get() == from) continue;
    const Box c = boundsOf(*obj);
    const double ox = c.cx() - a.cx(), oy = c.cy() - a.cy();
    const double along = ox * dx + oy * dy;
    if (along <= 1e-6) continue;
    const double side = std::fabs(ox * dy - oy * dx);
    const double score = along + 2 * side;
    if (score < best) {
      best = score;
      pick = i;
    }
  }
  if (pick) s->current_ = *pick;
  update();
}

void FocusRing::step(int by) {
  auto* s = scope();
  if (!s || revealOnly_ || s->items_.empty()) return;
  const auto n = static_cast<long>(s->items_.size());
  long at = static_cast<long>(s->current_);
  for (long tries = 0; tries < n; ++tries) {
    at = ((at + by) % n + n) % n;
    if (s->usable(s->items_[static_cast<size_t>(at)])) {
      s->current_ = static_cast<size_t>(at);
      break;
    }
  }
  update();
}

void FocusRing::moveAlertFocus(Direction d) {
  // The answers stand in one row: left and right go along it.
  auto& native = g_.eng().native();
  const int n = static_cast<int>(native.currentAlert()->buttons.size());
  int f = std::max(native.alertFocus(), 1);
  if (d == Direction::Left) f = std::max(1, f - 1);
  if (d == Direction::Right) f = std::min(n, f + 1);
  native.setAlertFocus(f);
}

void FocusRing::press(int64_t source, bool down) {
  if (!down) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](auto& h) { return h.source == source; });
    if (it == held_.end()) return;
    auto fn = std::move(it->press);
    held_.erase(it);
    if (fn) fn(false);
    return;
  }
  if (std::any_of(held_.begin(), held_.end(), [&](auto& h) { return h.source == source; })) return;
  auto* s = scope();
  auto* target = s ? s->focused() : nullptr;
  if (!target) return;
  FocusScope::Press fn;
  for (const auto& item : s->items_)
    if (item.target.lock().get() == target) fn = item.press;
  if (!fn) {
    engine::DisplayWeak weak = target->shared_from_this();
    auto& eng = g_.eng();
    fn = [&eng, weak, source](bool d) {
      if (auto obj = weak.lock(); obj && obj->alive()) eng.input().pressCentre(*obj, source, d);
    };
  }
  held_.push_back({source, fn});
  fn(true);
}

bool FocusRing::tapped(int64_t source, bool down) {
  const engine::Micros now = g_.eng().clock().now();
  auto it = std::find_if(taps_.begin(), taps_.end(), [&](auto& t) { return t.first == source; });
  if (down) {
    if (it == taps_.end()) taps_.emplace_back(source, now);
    return false;
  }
  if (it == taps_.end()) return false;
  const bool quick = now - it->second <= kTapMicros;
  taps_.erase(it);
  return quick;
}

void FocusRing::back() {
  if (auto* s = scope(); s && s->back_) s->back_();
}

bool FocusRing::handle(const DeviceEvent& e) {
  // A move made while the ring is hidden only brings it back, where it was.
  revealOnly_ = !ringShown() && g_.eng().native().alertFocus() == 0;
  if (e.kind == DeviceEvent::Kind::Key && e.down && e.key != Key::MouseRight)
    used(InputDevice::Keys);
  if (e.kind == DeviceEvent::Kind::PadButton && e.down) used(InputDevice::Pad);
  const bool buttonLike =
      e.kind == DeviceEvent::Kind::Key || e.kind == DeviceEvent::Kind::PadButton;
  if (buttonLike) {
    const int code = e.kind == DeviceEvent::Kind::Key ? static_cast<int>(e.key)
                                                      : -1 - static_cast<int>(e.button);
    auto swallowed = std::find(captured_.begin(), captured_.end(), code);
    if (!e.down && swallowed != captured_.end()) {
      captured_.erase(swallowed);
      return true;
    }
    if (e.down && capture_) {
      captured_.push_back(code);
      auto fn = std::move(capture_);
      capture_ = nullptr;
      fn(e);
      return true;
    }
  }
  switch (e.kind) {
    case DeviceEvent::Kind::Key:
      return handleKey(e);
    case DeviceEvent::Kind::PadButton:
      return handlePad(e);
    case DeviceEvent::Kind::PadAxis:
      return handleStick(e);
    default:
      return false;
  }
}

bool FocusRing::handleKey(const DeviceEvent& e) {
  // A press made before lets go wherever it went, whatever opened since (an alert, say).
  if (!e.down && isPressKey(e.key)) press(kKeyPress, false);
  auto& native = g_.eng().native();
  const bool inPlay = g_.scene() != nullptr;
  const auto action = g_.bindings.actionOfKey(e.key);
  if (native.alertOpen()) {
    if (auto dir = directionOfKey(e.key)) {
      if (e.down && !revealOnly_) moveAlertFocus(*dir);
      return true;
    }
    if (isPressKey(e.key)) {
      // The alert is open and the focus is one of its buttons: the answer is always taken.
      if (e.down) (void)native.answerAlert(std::max(native.alertFocus(), 1));
      return true;
    }
    return false;
  }
  if (!scope()) return false;
  if (e.key == Key::Tab) {
    const auto& keys = g_.eng().devices();
    if (e.down) step(keys.keyDown(Key::LeftShift) || keys.keyDown(Key::RightShift) ? -1 : 1);
    return !inPlay;
  }
  if (auto dir = directionOfKey(e.key)) {
    // In play the arrows also steer (held for after the pause): the controls see them too.
    if (e.down) move(*dir);
    return !inPlay;
  }
  if (isPressKey(e.key)) {
    // In the pause a key that fires (or does anything in play) presses only when tapped, so
    // a key held into the pause for after it does not work the overlay.
    if (inPlay && action) {
      if (tapped(kKeyTap, e.down)) {
        press(kKeyPress, true);
        press(kKeyPress, false);
      }
      return true;
    }
    press(kKeyPress, e.down);
    return true;
  }
  if (e.key == Key::Escape && !inPlay) {
    if (e.down) back();
    return true;
  }
  return false;
}

bool FocusRing::handlePad(const DeviceEvent& e) {
  if (!e.down && e.button == PadButton::A) press(kPadPress, false);
  auto& native = g_.eng().native();
  const bool inPlay = g_.scene() != nullptr;
  const auto action = g_.bindings.actionOfPad(e.button);
  if (native.alertOpen()) {
    if (auto dir = directionOfPad(e.button)) {
      if (e.down && !revealOnly_) moveAlertFocus(*dir);
      return true;
    }
    if (e.button == PadButton::A) {
      // The alert is open and the focus is one of its buttons: the answer is always taken.
      if (e.down) (void)native.answerAlert(std::max(native.alertFocus(), 1));
      return true;
    }
    if (e.button == PadButton::B) {
      if (e.down) (void)native.answerAlert(0);  // dismissing an open alert always works
      return true;
    }
    return false;
  }
  if (!scope()) return false;
  if (e.button == PadButton::LeftShoulder || e.button == PadButton::RightShoulder) {
    if (e.down) step(e.button == PadButton::LeftShoulder ? -1 : 1);
    return !inPlay;
  }
  if (auto dir = directionOfPad(e.button)) {
    if (e.down) move(*dir);
    return !inPlay;
  }
  const bool isPress = e.button == PadButton::A, isBack = e.button == PadButton::B;
  if (!isPress && !isBack) return false;
  if (inPlay && action == Action::Pause) return false;  // the controls pause and go on
  // As with keys: in the pause a button that does something in play acts only when tapped.
  if (inPlay && action) {
    if (tapped(isBack ? kPadBackTap : kPadTap, e.down)) {
      if (isBack) {
        back();
      } else {
        press(kPadPress, true);
        press(kPadPress, false);
      }
    }
    return true;
  }
  if (isBack) {
    if (e.down) back();
  } else {
    press(kPadPress, e.down);
  }
  return true;
}

bool FocusRing::handleStick(const DeviceEvent& e) {
  const double v = e.value;
  bool& out = e.vertical ? stickOutY_ : stickOutX_;
  if (std::fabs(v) < kStickBack) {
    out = false;
    return false;
  }
  if (out || std::fabs(v) < kStickPush) return false;
  out = true;
  used(InputDevice::Pad);
  auto& native = g_.eng().native();
  const bool inPlay = g_.scene() != nullptr;
  Direction d = e.vertical ? (v < 0 ? Direction::Up : Direction::Down)
                           : (v < 0 ? Direction::Left : Direction::Right);
  if (native.alertOpen()) {
    if (!revealOnly_) moveAlertFocus(d);
    return true;
  }
  if (!scope()) return false;
  move(d);
  return !inPlay;
}

}  // namespace game
