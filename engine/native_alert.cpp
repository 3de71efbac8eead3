/*
 * Runs system dialogs one after another. show() queues a request, openNext() lays out the front
 * one when none is open, and answer() closes it, tells its listener and opens the next. A button
 * tap and the back key both end in answer(), so closing has a single path.
 */
#include "engine/native_alert.h"

#include "engine/native_services.h"

namespace engine {

void NativeAlert::show(AlertContent content, AlertListener listener) {
  // A dialog must offer a way out.
  if (content.buttons.empty()) content.buttons.push_back("OK");
  queue_.push_back({std::move(content), std::move(listener)});
  openNext();
}

void NativeAlert::openNext() {
  if (current_ || queue_.empty()) return;
  current_ = std::move(queue_.front());
  queue_.pop_front();
  clearPress();
  focus_ = 0;
  // The boxes are computed once per alert; touch(), buttonCentre() and draw() share them, so what
  // is drawn is what can be hit.
  layout_ = layoutAlert(
      current_->content,
      [this](const std::string& s, bool bold, double size, double wrap) {
        return view_.measureHeight(s, bold, size, wrap);
      },
      contentW_, contentH_);
}

void NativeAlert::clearPress() {
  pressIndex_ = 0;
  pressTouch_ = 0;
  pressInside_ = false;
}

bool NativeAlert::answer(int index) {
  if (!current_) return false;
  if (index < 0 || index > static_cast<int>(current_->content.buttons.size())) return false;
  // The alert is moved out and the state reset before the listener runs, because the listener may
  // call show(). That call finds nothing open and opens the front of the queue, and the openNext()
  // below then does nothing.
  Pending done = std::move(*current_);
  current_.reset();
  clearPress();
  focus_ = 0;
  view_.clear();
  if (done.listener)
    done.listener(index > 0 ? AlertEvent{"clicked", index} : AlertEvent{"cancelled", 0});
  openNext();
  // When another alert follows, fingers still down stay owned, so their moves and releases do not
  // reach the controls beneath it.
  if (!current_) owned_.clear();
  return true;
}

std::optional<Vec2> NativeAlert::buttonCentre(int index) const {
  if (!current_ || index < 1 || index > static_cast<int>(layout_.buttons.size())) return {};
  const AlertBox& b = layout_.buttons[static_cast<size_t>(index) - 1];
  return Vec2{b.centreX(), b.centreY()};
}

bool NativeAlert::touch(const TouchEvent& e) {
  if (!current_) return false;
  if (e.phase == TouchPhase::Began) {
    owned_.insert(e.id);
    // One touch presses at a time. A second finger, or one that lands beside the buttons, is owned
    // but cannot press, even if it slides onto a button.
    if (pressIndex_ == 0) {
      if (int b = layout_.buttonAt(e.x, e.y)) {
        pressIndex_ = b;
        pressTouch_ = e.id;
        pressInside_ = true;
      }
    }
    return true;
  }
  if (!owned_.count(e.id)) return false;
  bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
  if (ending) owned_.erase(e.id);
  if (pressIndex_ == 0 || e.id != pressTouch_) return true;
  bool inside = layout_.buttonAt(e.x, e.y) == pressIndex_;
  if (!ending) {
    pressInside_ = inside;
    return true;
  }
  // Saved first because clearPress() zeroes it. The press ends wherever the finger lifts; only a
  // lift inside the same button answers.
  int chosen = pressIndex_;
  clearPress();
  if (e.phase == TouchPhase::Ended && inside) answer(chosen);
  return true;
}

void NativeAlert::setFocus(int index) {
  if (!current_ || index < 0 || index > static_cast<int>(current_->content.buttons.size())) return;
  focus_ = index;
}

void NativeAlert::draw(RenderContext& ctx) {
  if (current_) view_.draw(ctx, current_->content, layout_, pressed(), focus_);
}

}  // namespace engine
