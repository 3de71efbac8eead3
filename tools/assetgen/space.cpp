/*
 * Paints sky backdrops in two independent steps. paintSpace lays down a radial gradient, faint
 * dust stars, nebulae, the listed star fields and the vignette, in that order, each over the last.
 * paintPlanet shades a sphere pixel by pixel into its own pixmap and composites that onto the
 * canvas, so it belongs after the sky, whose gradient would cover it.
 */
#include "tools/assetgen/space.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/noise.h"

namespace assetgen {

void paintPlanet(Canvas& target, double scale, const PlanetLook& pl) {
  double cx = pl.cx * scale, cy = pl.cy * scale, r = pl.radius * scale;
  // The box reaches 1.12 radii because the rim glow, counted in steps of 0.12 radii, has faded to
  // exp(-4), about 2 %, by there.
  double halo = r * 1.12;
  int x0 = std::max(0, static_cast<int>(cx - halo)),
      x1 = std::min(target.width(), static_cast<int>(cx + halo) + 1);
  int y0 = std::max(0, static_cast<int>(cy - halo)),
      y1 = std::min(target.height(), static_cast<int>(cy + halo) + 1);
  if (x0 >= x1 || y0 >= y1) return;
  Pixmap p(x1 - x0, y1 - y0);
  // A fixed depth tilts the light slightly towards the viewer and keeps the length above zero even
  // for a light of (0, 0).
  double lz = 0.25;
  double ln = std::sqrt(pl.lightX * pl.lightX + pl.lightY * pl.lightY + lz * lz);
  double lx = pl.lightX / ln, ly = pl.lightY / ln, lzn = lz / ln;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
      double d = std::sqrt(dx * dx + dy * dy);
      Rgba out{};
      // Atmosphere: a thin bright rim just outside the disc, strongest on the lit side.
      double rimSide = std::clamp((dx * lx + dy * ly) / std::max(d, 1e-6) * 0.5 + 0.5, 0.0, 1.0);
      // Starts a little inside the disc, so the partly covered edge pixels blend into glow and not
      // into transparency.
      if (d > 0.97) {
        double t = (d - 1.0) / 0.12;
        double a = std::exp(-std::max(t, 0.0) * 4.0) * (0.15 + 0.85 * rimSide * rimSide) * 0.8;
        if (t < 0) a = 0.8 * (0.15 + 0.85 * rimSide * rimSide);
        out = premul(pl.atmosphere, std::clamp(a, 0.0, 1.0));
      }
      if (d < 1.0) {
        double nz = std::sqrt(1.0 - d * d);
        // Surface: latitude bands bent by noise.
        double warp = fbm3(dx * 2.2, dy * 2.2, nz * 2.2, 4, pl.seed);
        // dy runs from -1 to 1, so 6 bands give six dark and light pairs from pole to pole before
        // the warp.
        double band = 0.5 + 0.5 * std::sin((dy * pl.bands + warp * 0.9) * M_PI);
        double fine = 0.5 + 0.5 * fbm3(dx * 7, dy * 7 + warp, nz * 7, 3, pl.seed + 5);
        Rgb surf = mix(pl.dark, pl.light, std::clamp(band * 0.45 + fine * 0.45 + 0.05, 0.0, 1.0));
        double lambert = dx * lx + dy * ly + nz * lzn;
        double lit = std::clamp(lambert * 1.2 + 0.05, 0.0, 1.0);
        lit = lit * lit * (3 - 2 * lit);
        double fres = std::pow(1.0 - nz, 3.0);
        Rgb c = {surf.r * (0.04 + 0.96 * lit), surf.g * (0.04 + 0.96 * lit),
                 surf.b * (0.05 + 0.95 * lit)};
        c = mix(c, pl.atmosphere, std::clamp(fres * (0.2 + 0.8 * lit), 0.0, 1.0) * 0.8);
        double cover = std::clamp((1.0 - d) * r + 0.5, 0.0, 1.0);  // anti-aliased edge
        Rgba s = premul(c, cover);
        // Premultiplied source-over: the surface hides the glow under it by its coverage.
        out = {s.r + out.r * (1 - s.a), s.g + out.g * (1 - s.a), s.b + out.b * (1 - s.a),
               s.a + out.a * (1 - s.a)};
      }
      p.at(x - x0, y - y0) = out;
    }
  }
  p.paintOnto(target, x0, y0);
}

void paintSpace(Canvas& target, double scale, double w, double h, const SpaceLook& look) {
  cairo_t* cr = target.cr();
  double fx = look.focusX * w, fy = look.focusY * h;
  cairo_pattern_t* g = cairo_pattern_create_radial(fx, fy, 0, fx, fy, std::hypot(w, h) * 0.75);
  cairo_pattern_add_color_stop_rgb(g, 0, look.centre.r, look.centre.g, look.centre.b);
  cairo_pattern_add_color_stop_rgb(g, 1, look.edge.r, look.edge.g, look.edge.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Faint stars behind the gas, the rest in front of it.
  if (!look.stars.empty()) {
    // Works on a copy, as the first field itself is drawn again below with its own settings.
    StarFieldStyle dust = look.stars.front();
    dust.seed += 1000;
    dust.count *= 3;
    dust.maxRadius = 0.35;
    dust.brightness *= 0.45;
    dust.flares = 0;
    drawStarField(cr, w, h, dust);
  }
  for (const NebulaStyle& n : look.nebulae) paintNebula(target, scale, n);
  for (const StarFieldStyle& s : look.stars) drawStarField(cr, w, h, s);
  if (look.vignette > 0) vignette(cr, w, h, look.vignette);
}

}  // namespace assetgen
