#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// What an alert shows.
struct AlertContent {
  std::string title, message;
  std::vector<std::string> buttons;  // in a row, told apart by position (1 based)
};

struct AlertBox {
  double left = 0, top = 0, width = 0, height = 0;
  bool contains(double x, double y) const {
    return x >= left && x <= left + width && y >= top && y <= top + height;
  }
  double centreX() const { return left + width / 2; }
  double centreY() const { return top + height / 2; }
};

// Sizes of the dialog in content units.
struct AlertMetrics {
  static constexpr double kPanelWidth = 300;
  static constexpr double kMargin = 20;  // least room left around the panel
  static constexpr double kPadding = 20;
  static constexpr double kRadius = 12;
  static constexpr double kTitleSize = 15;
  static constexpr double kMessageSize = 12;
  static constexpr double kButtonSize = 13;
  static constexpr double kGap = 10;  // between title and message
  static constexpr double kRowHeight = 44;
};

// Where each part of an alert goes, centred on a content area of contentW x contentH.
struct AlertLayout {
  AlertBox panel, title, message, row;
  std::vector<AlertBox> buttons;
  // The 1-based button under a content point, or 0.
  int buttonAt(double x, double y) const;
};

// Height in content units of a text drawn in the given size, wrapped at wrapWidth.
using MeasureTextHeight =
    std::function<double(const std::string& text, bool bold, double size, double wrapWidth)>;

AlertLayout layoutAlert(const AlertContent& content, const MeasureTextHeight& measure,
                        double contentW, double contentH);

}  // namespace engine
