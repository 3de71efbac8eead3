#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/display_types.h"

namespace engine {
class Engine;
}

namespace kit {

struct IconCounterOptions {
  std::string file = "images/ship.png";
  double x = 0, y = 0;  // centre of the row
  double iconWidth = 20, iconHeight = 23;
  double spacing = 20;  // from one icon's centre to the next
  int icons = 8;
  int value = 0;
};

// A whole number from 0 to the number of icons, shown as the leftmost icons of a row.
class IconCounter : public engine::Group {
 public:
  IconCounter(engine::Engine& engine, IconCounterOptions options);
  const char* typeName() const override { return "group"; }
  int get() const { return value_; }
  // Stores n clamped to 0..icons and shows icons 1..n.
  void set(int n);
  const std::vector<std::shared_ptr<engine::Image>>& iconImages() const { return icons_; }

 private:
  std::vector<std::shared_ptr<engine::Image>> icons_;
  int value_ = 0;
};

std::shared_ptr<IconCounter> newIconCounter(engine::Engine& engine, engine::Group& parent,
                                            IconCounterOptions options);

}  // namespace kit
