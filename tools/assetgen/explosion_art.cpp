#include "tools/assetgen/explosion_art.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/paint.h"
#include "tools/assetgen/ramp.h"
#include "tools/assetgen/rng.h"

namespace assetgen {
namespace {

struct Blast {
  uint64_t seed;
  Ramp fire;  // heat to colour
  Rgb spark, smoke;
  double maxRadius;  // pixels
  int shownFrames;   // frames the game plays; the last one of them is empty
  bool debris;       // grey hull fragments (the ship)
};

// One frame of an explosion: a flash, a billowing fireball that grows and
// cools into smoke, sparks and a shock ring. Fully gone on the last shown frame.
// `scale` is pixels per unit: the canvas is that many times the frame's size and its
// transform already scaled to units; the fireball itself is computed per pixel.
void drawBlast(Canvas& canvas, const Blast& b, int frame, double scale) {
  if (frame >= b.shownFrames - 1) return;  // the last shown frame and the spares stay empty
  double t = static_cast<double>(frame) / (b.shownFrames - 1);  // 0 .. <1
  double cx = canvas.width() / scale / 2.0, cy = canvas.height() / scale / 2.0;
  double grow = 1 - std::pow(1 - std::min(1.0, t * 1.6), 3);
  double R = b.maxRadius * (0.4 + 0.6 * grow);
  // Full strength for the first half, then a smooth fade to nothing.
  double ft = std::clamp((t - 0.45) / 0.55, 0.0, 1.0);
  double fade = 1 - ft * ft * (3 - 2 * ft);
  double cool = std::clamp(t * 1.1, 0.0, 1.0);  // hot at first, smoky later
  Pixmap p(canvas.width(), canvas.height());
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      double dx = ((x + 0.5) / scale - cx) / R, dy = ((y + 0.5) / scale - cy) / R;
      double r = std::hypot(dx, dy);
      if (r > 1.6) continue;
      double n = fbm3(dx * 2.2, dy * 2.2, t * 2.5, 4, b.seed);
      double billow = 0.5 + 0.5 * fbm3(dx * 4.5, dy * 4.5, t * 3 + 7, 3, b.seed + 1);
      // Density falls off toward an uneven rim; the middle hollows out as it burns away.
      double dens = std::clamp(1.0 - r + n * 0.45, 0.0, 1.0);
      double hollow = std::clamp(r * 1.2 + 0.35 - cool * 0.9 + 0.25, 0.0, 1.0);
      dens *= cool > 0.4 ? hollow : 1.0;
      double heat = dens * (1.45 - cool) * (0.75 + 0.5 * billow);
      Rgba fire = b.fire.at(heat * 1.2, std::min(1.0, dens * 2.2));
      // Smoke takes over as the fire cools.
      double sm = std::clamp(dens * 1.4, 0.0, 1.0) * cool * 0.75 * (0.6 + 0.6 * billow);
      Rgba c = premul(b.smoke, sm);
      over(c, fire);
      float f = static_cast<float>(fade);
      p.at(x, y) = {c.r * f, c.g * f, c.b * f, c.a * f};
    }
  }
  p.paintOnto(canvas, 0, 0);
  cairo_t* cr = canvas.cr();
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  // The first frames flash white.
  if (t < 0.2) radialLight(cr, cx, cy, b.maxRadius * (0.6 + t * 2), {1, 1, 0.95}, 1.0 - t * 5);
  // Shock ring.
  if (t < 0.3) {
    setColor(cr, b.spark, 0.35 * (1 - t / 0.3));
    cairo_set_line_width(cr, 1.0);
    cairo_arc(cr, cx, cy, b.maxRadius * (0.3 + 1.6 * t), 0, 2 * M_PI);
    cairo_stroke(cr);
  }
  // Sparks fly out on straight lines and fade.
  Rng rng(b.seed + 99);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 18; ++i) {
    double a = rng.range(0, 2 * M_PI), speed = rng.range(0.5, 1.1) * b.maxRadius * 1.3;
    double life = rng.range(0.5, 0.95);
    if (t > life) continue;
    double d0 = speed * std::sqrt(t), d1 = speed * std::sqrt(std::max(0.0, t - 0.06));
    setColor(cr, b.spark, 0.9 * (1 - t / life));
    cairo_set_line_width(cr, 1.1);
    cairo_move_to(cr, cx + std::cos(a) * d1, cy + std::sin(a) * d1);
    cairo_line_to(cr, cx + std::cos(a) * d0, cy + std::sin(a) * d0);
    cairo_stroke(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // Ship fragments: small spinning plates thrown outward.
  if (b.debris) {
    for (int i = 0; i < 9; ++i) {
      double a = rng.range(0, 2 * M_PI), speed = rng.range(0.6, 1.0) * b.maxRadius * 1.2;
      double d = speed * std::sqrt(t) + 3;
      double spin = rng.range(-6, 6) * t + rng.range(0, 6);
      double sz = rng.range(2.0, 3.8);
      cairo_save(cr);
      cairo_translate(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
      cairo_rotate(cr, spin);
      cairo_move_to(cr, -sz, -sz * 0.5);
      cairo_line_to(cr, sz, -sz * 0.8);
      cairo_line_to(cr, sz * 0.6, sz * 0.7);
      cairo_line_to(cr, -sz * 0.8, sz * 0.4);
      cairo_close_path(cr);
      setColor(cr, i % 3 == 0 ? hex(0xE8402A) : hex(0xB8C0CC), fade);
      cairo_fill_preserve(cr);
      setColor(cr, hex(0x101420), fade);
      cairo_set_line_width(cr, 0.5);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  }
}

// The splash's loading spinner: a ring of dashes with a bright head running round.
void drawLoader(Canvas& canvas, int frame, int frames, double scale) {
  cairo_t* cr = canvas.cr();
  const double c = 64, ring = 38;
  const int dashes = 16;
  double head = 2 * M_PI * frame / frames;
  auto dashesShape = [&](cairo_t* k, bool glowOnly) {
    cairo_set_line_cap(k, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < dashes; ++i) {
      double a = 2 * M_PI * i / dashes;
      // How far this dash trails behind the head, 0..1 of a turn.
      double behind = std::fmod(head - a + 4 * M_PI, 2 * M_PI) / (2 * M_PI);
      double level = std::pow(1 - behind, 2.2);
      double alpha = glowOnly ? level : 0.18 + 0.82 * level;
      cairo_set_source_rgba(k, 0.45 + 0.55 * level, 0.85 + 0.15 * level, 1.0, alpha);
      cairo_set_line_width(k, 7);
      double ca = std::cos(a - M_PI / 2), sa = std::sin(a - M_PI / 2);
      cairo_move_to(k, c + ca * (ring - 7), c + sa * (ring - 7));
      cairo_line_to(k, c + ca * (ring + 7), c + sa * (ring + 7));
      cairo_stroke(k);
    }
  };
  addGlow(
      canvas, scale, [&](cairo_t* k) { dashesShape(k, true); }, hex(0x3FB8FF), 6, 1.0);
  dashesShape(cr, false);
}

}  // namespace

void addExplosionArt(JobList& jobs) {
  auto yellow = std::make_shared<Blast>(Blast{501,
                                              Ramp{{0.0, hex(0x400800), 0.0},
                                                   {0.25, hex(0xA02008), 0.8},
                                                   {0.5, hex(0xF06010), 1.0},
                                                   {0.75, hex(0xFFB030), 1.0},
                                                   {1.0, hex(0xFFF8D0), 1.0}},
                                              hex(0xFFD070), hex(0x3A2A26), 27, 16, false});
  auto blue = std::make_shared<Blast>(Blast{502,
                                            Ramp{{0.0, hex(0x000840), 0.0},
                                                 {0.25, hex(0x1030A0), 0.8},
                                                 {0.5, hex(0x2080F0), 1.0},
                                                 {0.75, hex(0x60D8FF), 1.0},
                                                 {1.0, hex(0xF0FFFF), 1.0}},
                                            hex(0x90E8FF), hex(0x1E2640), 27, 16, false});
  auto ship = std::make_shared<Blast>(Blast{503,
                                            Ramp{{0.0, hex(0x300400), 0.0},
                                                 {0.25, hex(0x901808), 0.8},
                                                 {0.5, hex(0xE85018), 1.0},
                                                 {0.75, hex(0xFFA040), 1.0},
                                                 {1.0, hex(0xFFFFF0), 1.0}},
                                            hex(0xFFE0A0), hex(0x302828), 31, 11, true});
  // Explosions fill a good part of the screen for a moment: sharp on dense screens too.
  auto blastSheet = [&jobs](const char* path, int w, int h, int frames, int columns,
                            std::shared_ptr<Blast> b) {
    SheetSpec sheet{path, w, h, frames, columns, 0.5, nullptr};
    sheet.hiRes = true;
    sheet.drawScaled = [b](Canvas& c, int i, double scale) { drawBlast(c, *b, i, scale); };
    jobs.addSheet(std::move(sheet));
  };
  blastSheet("images/explosion-yellow.png", 64, 72, 18, 6, yellow);
  blastSheet("images/explosion-blue.png", 64, 72, 18, 6, blue);
  blastSheet("images/shipEx.png", 75, 75, 11, 11, ship);
}

void addLoaderArt(JobList& jobs) {
  jobs.addSheet({"images/loader.png", 128, 128, 32, 8, 0.3,
                 [](Canvas& c, int i) { drawLoader(c, i, 32, 1.0); }});
}

}  // namespace assetgen
