#include "tools/assetgen/icon_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/paint.h"
#include "tools/assetgen/screen_art.h"
#include "tools/assetgen/space.h"

namespace assetgen {
namespace {

// The icon is laid out on a 64 x 64 unit square; the tile leaves a small margin
// so that menus which pack icons tightly still show its rounded corners.
constexpr double kUnits = 64, kTileX = 3, kTileSize = 58, kCorner = 12;

void tilePath(cairo_t* cr) { roundedRect(cr, kTileX, kTileX, kTileSize, kTileSize, kCorner); }

// A shot: a short bright bolt along `angle` degrees clockwise from up, with a cyan glow.
void drawBolt(Canvas& c, double s, double x, double y, double angle) {
  auto bolt = [x, y, angle](cairo_t* k) {
    cairo_save(k);
    cairo_translate(k, x, y);
    cairo_rotate(k, angle * M_PI / 180);
    cairo_scale(k, 0.9, 3.2);
    cairo_arc(k, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(k);
    cairo_set_source_rgb(k, 1, 1, 1);
    cairo_fill(k);
  };
  addGlow(c, s, bolt, hex(0x40D8FF), 1.6, 1.6);
  bolt(c.cr());
}

// Everything inside the tile: sky, rocks, the thrusting ship and its volley.
void drawScene(Canvas& c, double s) {
  cairo_t* cr = c.cr();
  SpaceLook look{hex(0x1A1660), hex(0x02030C), 0.4, 0.35, {}, {}, 0.5};
  look.nebulae.push_back({901, hex(0x8A5CFF), hex(0x1A2A9C), 0.6, 1.0, 40, 0.3, 0.9});
  look.nebulae.push_back({902, hex(0x27D3FF), hex(0x103A80), 0.4, 0.7, 24, 2.0, 0.2});
  look.stars.push_back({903, 50, 0.7, 0.9, 0});
  paintSpace(c, s, kUnits, kUnits, look);
  drawRockIcon(c, s, 0, 52, 52, 13, 0.15);
  drawRockIcon(c, s, 2, 14, 15, 5, 0.6);
  // The ship heads up and to the right with its engine lit and a volley ahead of it.
  const double shipX = 27, shipY = 38, heading = 35 * M_PI / 180;
  const double dx = std::sin(heading), dy = -std::cos(heading);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  radialLight(cr, shipX - dx * 14, shipY - dy * 14, 9, hex(0xFF8A20), 0.9);
  radialLight(cr, shipX - dx * 13, shipY - dy * 13, 4, hex(0xFFE0A0), 0.9);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  drawShipAt(c, s, shipX, shipY, 30, 35);
  for (int i = 0; i < 2; ++i)
    drawBolt(c, s, shipX + dx * (21 + i * 9), shipY + dy * (21 + i * 9), 35);
}

void drawIcon(Canvas& icon, double s) {
  Canvas scene(icon.width(), icon.height());
  cairo_scale(scene.cr(), s, s);
  drawScene(scene, s);
  cairo_t* cr = icon.cr();
  // A soft dark shadow under the tile lifts it off light menu backgrounds.
  addGlow(
      icon, s,
      [](cairo_t* k) {
        cairo_save(k);
        cairo_translate(k, 0, 0.8);
        tilePath(k);
        cairo_restore(k);
        cairo_set_source_rgb(k, 1, 1, 1);
        cairo_fill(k);
      },
      hex(0x000000), 1.2, 0.45, false);
  cairo_save(cr);
  tilePath(cr);
  cairo_clip(cr);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, scene.surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_restore(cr);
  // A thin bright rim inside a dark edge keeps the tile's shape on any background.
  tilePath(cr);
  setColor(cr, hex(0x05081A), 0.9);
  cairo_set_line_width(cr, std::max(1.0 / s, 0.8));
  cairo_stroke(cr);
  roundedRect(cr, kTileX + 1, kTileX + 1, kTileSize - 2, kTileSize - 2, kCorner - 1);
  setColor(cr, hex(0x7FD4FF), 0.35);
  cairo_set_line_width(cr, std::max(1.0 / s, 0.6));
  cairo_stroke(cr);
}

}  // namespace

void addIconArt(JobList& jobs) {
  Output* out = &jobs.output();
  for (int size : kIconSizes) {
    std::string file = "icons/icon-" + std::to_string(size) + ".png";
    jobs.add({file, size * size / 40000.0, [out, size, file] {
                Canvas icon(size, size);
                double s = size / kUnits;
                cairo_scale(icon.cr(), s, s);
                drawIcon(icon, s);
                out->writePng(icon.surface(), file, false);
              }});
  }
}

}  // namespace assetgen
