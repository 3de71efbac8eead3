#include "engine/app_clock.h"

namespace engine {

std::optional<Micros> AppClock::gameDueInAppTime() const {
  if (frozen_) return std::nullopt;
  auto due = game_.nextDue();
  if (!due) return std::nullopt;
  return *due + offset_;
}

std::optional<Micros> AppClock::nextDue() const {
  auto a = app_.nextDue();
  auto g = gameDueInAppTime();
  if (a && g) return *a <= *g ? a : g;
  return a ? a : g;
}

bool AppClock::runNext(Micros t) {
  auto a = app_.nextDue();
  auto g = gameDueInAppTime();
  if (a && *a <= t && (!g || *a <= *g)) {
    // Nothing of the game is due before this instant, so its clock can stand there too.
    if (!frozen_) game_.moveTo(*a - offset_);
    return app_.runNext(*a);
  }
  if (g && *g <= t) {
    app_.moveTo(*g);
    return game_.runNext(*g - offset_);
  }
  return false;
}

void AppClock::runUntil(Micros t) {
  while (runNext(t)) {
  }
  moveTo(t);
}

void AppClock::moveTo(Micros t) {
  auto due = nextDue();
  if (t <= app_.now() || (due && *due < t)) return;
  app_.moveTo(t);
  if (!frozen_) game_.moveTo(t - offset_);
}

void AppClock::setFrozen(bool frozen) {
  if (frozen == frozen_) return;
  if (!frozen) offset_ = app_.now() - game_.now();  // the game goes on from where it stood
  frozen_ = frozen;
}

}  // namespace engine
