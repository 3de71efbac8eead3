#pragma once
#include "engine/geometry.h"

namespace engine {

// The content area (the size the game lays itself out in, given at start) scaled by one
// factor into the output and centred; bands remain at two opposite edges when the aspect
// ratios differ.
struct Letterbox {
  static constexpr double kHiResThreshold = 1.8;  // device pixels per content unit

  double contentWidth = 1, contentHeight = 1;
  double scale = 1, offsetX = 0, offsetY = 0;
  int outputWidth = 1, outputHeight = 1;

  static Letterbox fit(int outputW, int outputH, double contentW, double contentH) {
    Letterbox lb;
    lb.contentWidth = contentW;
    lb.contentHeight = contentH;
    lb.outputWidth = outputW;
    lb.outputHeight = outputH;
    double sx = outputW / contentW, sy = outputH / contentH;
    lb.scale = sx < sy ? sx : sy;
    if (lb.scale <= 0) lb.scale = 1;
    lb.offsetX = (outputW - contentW * lb.scale) / 2;
    lb.offsetY = (outputH - contentH * lb.scale) / 2;
    return lb;
  }
  // The same content area fitted into another output.
  Letterbox refit(int outputW, int outputH) const {
    return fit(outputW, outputH, contentWidth, contentHeight);
  }
  bool useHiRes() const { return scale >= kHiResThreshold; }
  Vec2 toContent(double px, double py) const {
    return {(px - offsetX) / scale, (py - offsetY) / scale};
  }
  Vec2 toDevice(double cx, double cy) const { return {cx * scale + offsetX, cy * scale + offsetY}; }
};

}  // namespace engine
