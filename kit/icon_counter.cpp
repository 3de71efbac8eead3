/*
 * Builds a centred row of images once, then shows a number by switching their visibility, so a
 * change of value never creates or removes an icon.
 */
#include "kit/icon_counter.h"

#include <algorithm>

#include "engine/display_types.h"
#include "engine/engine.h"

namespace kit {

IconCounter::IconCounter(engine::Engine& eng, IconCounterOptions options) : Group(eng) {
  x = options.x;
  y = options.y;
  int n = std::max(0, options.icons);
  // Eight icons 20 apart put the first centre at -70 and the last at 70.
  double first = -options.spacing * (n - 1) / 2.0;
  for (int i = 0; i < n; ++i) {
    auto icon = eng.addImage(*this, options.file, options.iconWidth, options.iconHeight);
    icon->x = first + options.spacing * i;
    icons_.push_back(std::move(icon));
  }
  set(options.value);
}

void IconCounter::set(int n) {
  // The constructor calls this last because the limit is the icons already built.
  value_ = std::clamp(n, 0, static_cast<int>(icons_.size()));
  for (size_t i = 0; i < icons_.size(); ++i) icons_[i]->isVisible = static_cast<int>(i) < value_;
}

std::shared_ptr<IconCounter> newIconCounter(engine::Engine& engine, engine::Group& parent,
                                            IconCounterOptions options) {
  return engine.create<IconCounter>(parent, std::move(options));
}

}  // namespace kit
