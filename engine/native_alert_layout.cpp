/*
 * Computes where the parts of an alert go: a centred panel, the title above the message, and a row
 * of equal button cells along the bottom. Text heights come from the caller's measuring function,
 * so nothing is drawn or loaded here. buttonAt() then maps a point back to a 1-based button
 * number, with 0 for none.
 */
#include "engine/native_alert_layout.h"

#include <algorithm>

namespace engine {

int AlertLayout::buttonAt(double x, double y) const {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].contains(x, y)) return static_cast<int>(i) + 1;
  return 0;
}

AlertLayout layoutAlert(const AlertContent& content, const MeasureTextHeight& measure,
                        double contentW, double contentH) {
  using M = AlertMetrics;
  AlertLayout out;
  double w = std::min(M::kPanelWidth, contentW - 2 * M::kMargin);
  double textW = w - 2 * M::kPadding;
  // The texts may not push the button row off the screen.
  double maxTextH = contentH - 2 * M::kMargin - 2 * M::kPadding - M::kRowHeight - M::kGap;
  double titleH = content.title.empty() ? 0 : measure(content.title, true, M::kTitleSize, textW);
  double messageH =
      content.message.empty() ? 0 : measure(content.message, false, M::kMessageSize, textW);
  titleH = std::min(titleH, maxTextH);
  // The title takes its height first and the message gets the rest: with 200 allowed, a title of
  // 150 cuts a message of 90 down to 50.
  messageH = std::min(messageH, maxTextH - titleH);
  double gap = titleH > 0 && messageH > 0 ? M::kGap : 0;
  // Little or no text still gets the height of one title line; the slack is split evenly above and
  // below it further down.
  double textBlock = std::max(titleH + gap + messageH, M::kTitleSize);
  double h = M::kPadding + textBlock + M::kPadding + M::kRowHeight;

  out.panel = {(contentW - w) / 2, (contentH - h) / 2, w, h};
  double top = out.panel.top + M::kPadding;
  if (titleH + gap + messageH < textBlock) top += (textBlock - titleH - gap - messageH) / 2;
  out.title = {out.panel.left + M::kPadding, top, textW, titleH};
  out.message = {out.panel.left + M::kPadding, top + titleH + gap, textW, messageH};
  out.row = {out.panel.left, out.panel.top + h - M::kRowHeight, w, M::kRowHeight};
  // At least 1, so an alert without buttons does not divide by zero. Three buttons on a panel 300
  // wide get cells of 100, starting 0, 100 and 200 from its left edge.
  size_t n = std::max<size_t>(1, content.buttons.size());
  double cellW = w / static_cast<double>(n);
  for (size_t i = 0; i < content.buttons.size(); ++i)
    out.buttons.push_back(
        {out.row.left + cellW * static_cast<double>(i), out.row.top, cellW, M::kRowHeight});
  return out;
}

}  // namespace engine
