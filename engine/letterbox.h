#pragma once

namespace engine {

// The 480 x 320 content area scaled by one factor into the output and centred; bands
// remain at two opposite edges when the aspect ratios differ.
struct Letterbox {
  static constexpr double kContentWidth = 480;
  static constexpr double kContentHeight = 320;
  static constexpr double kHiResThreshold = 1.8;  // device pixels per content unit

  double scale = 1, offsetX = 0, offsetY = 0;
  int outputWidth = 480, outputHeight = 320;

  static Letterbox fit(int outputW, int outputH) {
    Letterbox lb;
    lb.outputWidth = outputW;
    lb.outputHeight = outputH;
    double sx = outputW / kContentWidth, sy = outputH / kContentHeight;
    lb.scale = sx < sy ? sx : sy;
    if (lb.scale <= 0) lb.scale = 1;
    lb.offsetX = (outputW - kContentWidth * lb.scale) / 2;
    lb.offsetY = (outputH - kContentHeight * lb.scale) / 2;
    return lb;
  }
  bool useHiRes() const { return scale >= kHiResThreshold; }
  void toContent(double px, double py, double& cx, double& cy) const {
    cx = (px - offsetX) / scale;
    cy = (py - offsetY) / scale;
  }
  void toDevice(double cx, double cy, double& px, double& py) const {
    px = cx * scale + offsetX;
    py = cy * scale + offsetY;
  }
};

}  // namespace engine
