#include "game/initials_entry.h"

#include <cassert>
#include <cmath>

#include "engine/engine.h"
#include "engine/native_services.h"
#include "game/content_frame.h"
#include "game/game.h"
#include "game/score_table.h"

namespace game {

namespace {

using engine::DeviceEvent;
using engine::Key;
using engine::PadButton;
using engine::TouchPhase;

// Each slot takes touches on a thumb-sized square around what it draws, a unit apart from the
// next one's.
constexpr double kSlotWidth = 30, kSlotHeight = 30, kSlotStep = kMinHitSize + 1;
constexpr engine::Color kSlotFill{8, 20, 52, 200};
constexpr engine::Color kSlotEdge{120, 180, 230, 255};
constexpr engine::Color kCursorEdge{255, 226, 140, 255};
constexpr engine::Color kLetterColour{255, 226, 140, 255};

char stepped(char letter, int by) {
  return static_cast<char>('A' + ((letter - 'A' + by) % 26 + 26) % 26);
}

}  // namespace

InitialsEntry::InitialsEntry(Game& g, engine::Group& parent, double x, double y,
                             const std::string& initials, Changed changed)
    : g_(g), changed_(std::move(changed)), initials_(initials) {
  assert(validInitials(initials_));
  if (!validInitials(initials_)) initials_ = kDefaultInitials;
  auto& eng = g.eng();
  for (int i = 0; i < 3; ++i) {
    const double sx = x + (i - 1) * kSlotStep;
    auto box = eng.addRect(parent, sx, y, kSlotWidth, kSlotHeight);
    const double growX = (kMinHitSize - kSlotWidth) / 2, growY = (kMinHitSize - kSlotHeight) / 2;
    box->hitMargins = {growX, growY, growX, growY};
    box->fillColor = kSlotFill;
    box->setTag("myName", "initialsSlot");
    box->addTouchListener([this, i](engine::TouchEvent& e) { return onTouch(i, e); });
    auto letter = eng.addText(parent, std::string(1, initials_[i]), sx, y + 1, "space age", 18);
    letter->setFillColor(kLetterColour);
    letter->setTag("myName", "initial");
    boxes_[i] = std::move(box);
    letters_[i] = std::move(letter);
  }
  show();
}

// Every touch that goes down on a slot is followed to its end there: a short one steps the
// letter on, one that moved far enough up or down steps it that way.
bool InitialsEntry::onTouch(int slot, engine::TouchEvent& e) {
  auto& router = g_.eng().input();
  if (e.phase == TouchPhase::Began) {
    router.setFocus(boxes_[slot].get(), e.id);
    return true;
  }
  if (e.phase == TouchPhase::Moved) return true;
  // Only a touch that went down on this slot changes it: one that began elsewhere (a finger
  // still held from the game) and is lifted over it leaves the letter.
  const bool beganHere = router.focus(e.id) == boxes_[slot].get();
  router.setFocus(nullptr, e.id);
  if (e.phase != TouchPhase::Ended || !beganHere) return true;
  const double dy = e.y - e.yStart;
  cursor_ = slot;
  step(slot, std::fabs(dy) >= kSwipeUnits ? (dy < 0 ? 1 : -1) : 1);
  return true;
}

bool InitialsEntry::onDevice(const DeviceEvent& e) {
  // An open alert (the exit prompt) takes the keys and the pad first.
  if (g_.eng().native().alertOpen()) return false;
  switch (e.kind) {
    case DeviceEvent::Kind::Typed: {
      char c = e.typed;
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c < 'A' || c > 'Z') return false;
      setLetter(cursor_, c);
      moveCursor(1);
      return true;
    }
    case DeviceEvent::Kind::Key:
      // Only presses: a key let go still reaches the controls that track it.
      if (!e.down || (e.key != Key::Left && e.key != Key::Right)) return false;
      moveCursor(e.key == Key::Left ? -1 : 1);
      return true;
    case DeviceEvent::Kind::PadButton:
      if (e.button == PadButton::A && !e.down && confirmHeld_) {
        confirmHeld_ = false;
        return true;
      }
      if (confirmed_ || !e.down) return false;
      switch (e.button) {
        case PadButton::DpUp:
          step(cursor_, 1);
          return true;
        case PadButton::DpDown:
          step(cursor_, -1);
          return true;
        case PadButton::DpLeft:
          moveCursor(-1);
          return true;
        case PadButton::DpRight:
          moveCursor(1);
          return true;
        case PadButton::A:
          confirmed_ = true;
          confirmHeld_ = true;
          show();
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

void InitialsEntry::step(int slot, int by) { setLetter(slot, stepped(initials_[slot], by)); }

void InitialsEntry::setLetter(int slot, char letter) {
  if (initials_[slot] != letter) {
    initials_[slot] = letter;
    letters_[slot]->setText(std::string(1, letter));
    if (changed_) changed_(initials_);
  }
  show();
}

void InitialsEntry::moveCursor(int by) {
  cursor_ = ((cursor_ + by) % 3 + 3) % 3;
  show();
}

// The cursor's slot stands out until the pad has confirmed.
void InitialsEntry::show() {
  for (int i = 0; i < 3; ++i) {
    const bool atCursor = i == cursor_ && !confirmed_;
    boxes_[i]->strokeColor = atCursor ? kCursorEdge : kSlotEdge;
    boxes_[i]->strokeWidth = atCursor ? 2 : 1;
  }
}

}  // namespace game
