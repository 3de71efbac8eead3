/*
 * Paints two animated sprites pixel by pixel from formulas. Each renderer measures from its centre
 * in sheet units, takes 2 by 2 samples per pixel, turns a heat value into colour through a ramp
 * and adds the average to what the target already holds. Motion comes from the frame number alone;
 * no state is kept between calls. addBonusArt registers both as sheets whose frames are drawn on a
 * fresh pixmap.
 */
#include "tools/assetgen/bonus_art.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/ramp.h"
#include "tools/assetgen/rng.h"

namespace assetgen {

void renderMeteor(Pixmap& target, double hx, double hy, double scale, int frame) {
  static const Ramp flame{{0.0, {0.35, 0.02, 0.02}, 0.0}, {0.18, {0.7, 0.1, 0.03}, 0.35},
                          {0.45, {1.0, 0.38, 0.05}, 0.8}, {0.7, {1.0, 0.7, 0.2}, 0.95},
                          {0.9, {1.0, 0.93, 0.6}, 1.0},   {1.0, {1.0, 1.0, 0.95}, 1.0}};
  const double tailLen = 128 * scale, headR = 8.5 * scale;
  const double phase = frame * 2.1;
  const int ss = 2;
  for (int y = 0; y < target.height(); ++y) {
    for (int x = 0; x < target.width(); ++x) {
      Rgba acc{};
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          // Samples lie at 0.25 and 0.75 of the pixel. Dividing by scale gives sheet units, so the
          // shape constants below hold at any size.
          double dx = (x + (sx + 0.5) / ss - hx) / scale, dy = (y + (sy + 0.5) / ss - hy) / scale;
          double r = std::hypot(dx, dy);
          Rgba px{};
          // Tail: a plume that widens a little, then thins out and cools to the right.
          if (dx > -headR / scale) {
            double t = std::max(0.0, dx) / (tailLen / scale);
            if (t < 1) {
              double wave = noise2(dx * 0.05 - phase, frame * 0.7, 301) * 3.0 * t;
              // Sets how wide the plume is: 8.5 at the head, 13 * 0.8 = 10.4 a third of the way
              // along and 13 * 0.4 = 5.2 at the end.
              double w = (8.5 + 4.5 * std::sin(std::min(t * 3, 1.0) * M_PI / 2)) * (1 - 0.6 * t);
              double d = (dy - wave) / w;
              double turb = 0.55 + 0.6 * fbm2(dx * 0.09 - phase * 1.3, dy * 0.25 + frame, 3, 302);
              double heat = std::exp(-d * d * 2.0) * std::pow(1 - t, 1.4) * turb * 1.35;
              px = flame.at(heat);
            }
          }
          // Head: a glowing halo around a dark, cracked rock whose front glows white-hot.
          double halo = std::exp(-std::pow(r / 12.0, 2) * 1.3);
          addLight(px, flame.at(halo * 1.05, halo));
          if (r < headR / scale) {
            double nz = std::sqrt(std::max(0.0, 1 - std::pow(r / (headR / scale), 2)));
            double front = std::clamp(-dx / (headR / scale) * 0.6 + 0.5, 0.0, 1.0);
            double crack = fbm2(dx * 0.6 + 40, dy * 0.6 + frame * 0.3, 3, 303);
            double glow =
                std::clamp(front * front * 1.1 + (1 - nz) * 0.35 + crack * 0.45 - 0.1, 0.0, 1.0);
            static const Ramp crust{{0.0, hex(0x24100A), 1.0},
                                    {0.45, hex(0x7A2A0E), 1.0},
                                    {0.75, hex(0xFF8A2A), 1.0},
                                    {1.0, hex(0xFFF4C8), 1.0}};
            Rgba rock = crust.at(glow);
            // Measured in target pixels, so the rim softens over the last half pixel at any scale:
            // 0.3 of a pixel inside it, the cover is 0.8. The colour is multiplied along with the
            // alpha to stay premultiplied.
            double edge = std::clamp((headR / scale - r) * scale + 0.5, 0.0, 1.0);
            rock = {rock.r * float(edge), rock.g * float(edge), rock.b * float(edge), float(edge)};
            over(px, rock);
          }
          acc.r += px.r, acc.g += px.g, acc.b += px.b, acc.a += px.a;
        }
      float k = 1.0f / (ss * ss);
      Rgba& d = target.at(x, y);
      addLight(d, {acc.r * k, acc.g * k, acc.b * k, acc.a * k});
    }
  }
  // Sparks thrown back into the tail.
  Rng rng(310 + frame);
  for (int i = 0; i < 26; ++i) {
    double sx = hx + rng.range(10, 110) * scale,
           sy = hy + rng.signedUnit() * rng.range(0, 9) * scale;
    int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
    if (ix < 0 || iy < 0 || ix >= target.width() || iy >= target.height()) continue;
    // Sparks dim with distance: the last factor falls from about 0.92 at 10 units to about 0.08 at
    // 110, so it stays above 0.
    float a = static_cast<float>(rng.range(0.4, 1.0) * (1 - (sx - hx) / (120 * scale)));
    addLight(target.at(ix, iy), {a, a * 0.85f, a * 0.5f, a});
  }
}

void renderEnergyBall(Pixmap& target, double cx, double cy, double scale, int frame) {
  static const Ramp plasma{{0.0, {0.1, 0.1, 0.6}, 0.0},
                           {0.3, {0.2, 0.35, 1.0}, 0.45},
                           {0.6, {0.2, 0.8, 1.0}, 0.85},
                           {0.85, {0.7, 1.0, 1.0}, 1.0},
                           {1.0, {1.0, 1.0, 1.0}, 1.0}};
  // The frame wraps at 27, so frame 28 looks like frame 1. What moves below depends on ph through
  // sines and cosines, which lets the last frame of the loop lead back into the first.
  double ph = 2 * M_PI * (frame % kEnergyBallLoop) / kEnergyBallLoop;
  double pulse = 0.5 + 0.5 * std::sin(ph);  // 0..1, one swell per loop
  double pc = std::cos(ph), ps = std::sin(ph);
  const int ss = 2;
  for (int y = 0; y < target.height(); ++y) {
    for (int x = 0; x < target.width(); ++x) {
      Rgba acc{};
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          double dx = (x + (sx + 0.5) / ss - cx) / scale, dy = (y + (sy + 0.5) / ss - cy) / scale;
          double r = std::hypot(dx, dy);
          if (r > 20) continue;
          // The angle jumps by a full turn on the left side. The swirl multiplies it by a whole
          // number and passes it through sine and cosine, which hides the jump; a fraction there
          // would show as a seam.
          double a = std::atan2(dy, dx);
          // Swirling filaments: noise on a ring that turns with the loop.
          double swirl = a * 3 + r * 0.35 - ph * 2;
          double n = fbm3(std::cos(swirl) * 1.4 + pc * 0.8, std::sin(swirl) * 1.4 + ps * 0.8,
                          r * 0.18, 3, 401);
          // Keeps thin lines where the noise crosses zero: n = 0 gives 1, 0.125 gives 0.125, and
          // 0.25 or more either way gives 0.
          double arcs = std::pow(std::max(0.0, 1 - std::abs(n) * 4.0), 3.0);
          double coreR = 6.5 + 1.5 * pulse;
          double core = std::exp(-std::pow(r / coreR, 2) * 1.6);
          double shell = std::exp(-std::pow((r - (10.5 + 2 * pulse)) / 2.2, 2));
          double halo = std::exp(-std::pow(r / (13 + 3 * pulse), 2) * 1.2) * (0.5 + 0.4 * pulse);
          // Takes the heat down to 0 between radius 16 and 20, with 0.5 at 18, so skipping samples
          // beyond 20 leaves no hard edge.
          double fade = std::clamp((20 - r) / 4, 0.0, 1.0);
          double heat =
              (core * 1.1 + arcs * (0.4 + 0.6 * shell) * std::exp(-r / 16) * 1.3 + halo * 0.45) *
              fade;
          Rgba c = plasma.at(heat);
          acc.r += c.r, acc.g += c.g, acc.b += c.b, acc.a += c.a;
        }
      float k = 1.0f / (ss * ss);
      addLight(target.at(x, y), {acc.r * k, acc.g * k, acc.b * k, acc.a * k});
    }
  }
}

void addBonusArt(JobList& jobs) {
  jobs.addSheet({"images/meteor.png", 153, 30, 3, 3, 2.0, [](Canvas& c, int i) {
                   Pixmap p(c.width(), c.height());
                   // With the head centred at x = 15, the tail of 128 ends at 143.
                   renderMeteor(p, 15, 15, 1.0, i);
                   p.paintOnto(c, 0, 0);
                 }});
  jobs.addSheet({"images/energyball.png", 40, 40, 30, 6, 0.3, [](Canvas& c, int i) {
                   Pixmap p(c.width(), c.height());
                   // The centre at 20, 20 gives the ball's full radius of 20 room on each side of
                   // a 40 by 40 frame.
                   renderEnergyBall(p, 20, 20, 1.0, i);
                   p.paintOnto(c, 0, 0);
                 }});
}

}  // namespace assetgen
