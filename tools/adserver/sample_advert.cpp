/*
 * Draws a fixed picture with cairo, saves it as a PNG and writes the JSON list that names it.
 * writeSampleAdvert checks the folder and calls drawPicture, which paints back to front on one
 * cairo context: sky, planet, rocks, ship, then the lettering if a font was given. The scenery
 * functions each end with a fill or stroke that clears the path, so the next one starts with an
 * empty path. A failure puts its reason in error, which has to be empty on entry or the PNG is not
 * written.
 */
#include "tools/adserver/sample_advert.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include <sys/stat.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

namespace adserver {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr double kPi = 3.14159265358979323846;

// Small deterministic generator, so the sample is the same picture every time.
struct Lcg {
  std::uint32_t state;
  // Steps the state, letting 32-bit overflow do the modulo, and returns the top 24 bits as a
  // fraction from 0 up to, but not including, 1.
  double next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
  }
};

void drawSky(cairo_t* cr) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHeight);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.03, 0.05, 0.16);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.11, 0.04, 0.22);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);

  Lcg rng{20240611u};
  for (int i = 0; i < 220; ++i) {
    double x = rng.next() * kWidth;
    double y = rng.next() * kHeight;
    double r = 0.6 + rng.next() * 1.6;
    cairo_set_source_rgba(cr, 0.85, 0.9, 1.0, 0.35 + rng.next() * 0.65);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void drawPlanet(cairo_t* cr) {
  const double cx = 770, cy = 480, r = 150;
  cairo_pattern_t* body = cairo_pattern_create_radial(cx - 50, cy - 60, 10, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 0.72, 0.35);
  cairo_pattern_add_color_stop_rgb(body, 0.7, 0.75, 0.3, 0.12);
  cairo_pattern_add_color_stop_rgb(body, 1, 0.3, 0.08, 0.06);
  cairo_set_source(cr, body);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(body);

  // The ring is a circle traced in tilted, squashed coordinates. Restoring before the stroke keeps
  // the path but drops the squash, so the line is 9 wide all the way round. Its half axes are 150
  // * 1.55 = 232.5 and 232.5 * 0.28 = 65.1.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -0.35);
  cairo_scale(cr, 1.0, 0.28);
  cairo_arc(cr, 0, 0, r * 1.55, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_set_line_width(cr, 9);
  cairo_set_source_rgba(cr, 0.95, 0.85, 0.65, 0.75);
  cairo_stroke(cr);
}

void drawRock(cairo_t* cr, double cx, double cy, double r, std::uint32_t seed) {
  Lcg rng{seed};
  const int corners = 9;
  for (int i = 0; i < corners; ++i) {
    double angle = 2 * kPi * i / corners;
    double reach = r * (0.75 + 0.35 * rng.next());
    double x = cx + std::cos(angle) * reach;
    double y = cy + std::sin(angle) * reach;
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.45, 0.42, 0.4);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.75, 0.72, 0.68);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// Shapes are given around the ship's own origin with the nose at y = -70. The turn of 0.6 radians
// is about 34 degrees, clockwise because y points down.
void drawShip(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 250, 400);
  cairo_rotate(cr, 0.6);
  // Flame behind the ship.
  cairo_pattern_t* flame = cairo_pattern_create_linear(0, 40, 0, 120);
  cairo_pattern_add_color_stop_rgba(flame, 0, 1.0, 0.9, 0.4, 1.0);
  cairo_pattern_add_color_stop_rgba(flame, 1, 1.0, 0.3, 0.05, 0.0);
  cairo_move_to(cr, -18, 40);
  cairo_line_to(cr, 0, 125);
  cairo_line_to(cr, 18, 40);
  cairo_close_path(cr);
  cairo_set_source(cr, flame);
  cairo_fill(cr);
  cairo_pattern_destroy(flame);
  // Hull.
  cairo_move_to(cr, 0, -70);
  cairo_line_to(cr, 42, 48);
  cairo_line_to(cr, 0, 30);
  cairo_line_to(cr, -42, 48);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.82, 0.88, 0.95);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.2, 0.75, 1.0);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Centres the inked width. With a width of 400 and a bearing of 5 the pen starts at 275 and the
// ink at 280, which leaves 280 on either side. y is the baseline, and the font face has to be set
// beforehand.
void centredText(cairo_t* cr, const char* text, double size, double y) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  cairo_move_to(cr, (kWidth - extents.width) / 2 - extents.x_bearing, y);
  cairo_show_text(cr, text);
}

void drawLettering(cairo_t* cr, cairo_font_face_t* face) {
  cairo_set_font_face(cr, face);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  centredText(cr, "THE QUARROX", 92, 174);
  cairo_set_source_rgb(cr, 1.0, 0.95, 0.8);
  centredText(cr, "THE QUARROX", 92, 170);
  cairo_set_source_rgb(cr, 0.3, 0.85, 1.0);
  centredText(cr, "FULL EDITION", 44, 236);

  // The call to action, on a rounded bar near the bottom.
  const double w = 420, h = 70, x = (kWidth - w) / 2, y = 520, r = 20;
  // Text leaves a current point behind; without a new sub-path a line would join it to the first
  // arc. cairo adds the straight sides between the four corner arcs itself.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.95, 0.45, 0.1);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  centredText(cr, "TAP TO GET IT", 32, y + 47);
}

bool drawPicture(const std::string& path, const std::string& fontFile, std::string& error) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  drawSky(cr);
  drawPlanet(cr);
  drawRock(cr, 880, 80, 48, 7u);
  drawRock(cr, 90, 300, 34, 11u);
  drawRock(cr, 480, 430, 26, 13u);
  drawShip(cr);

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (!fontFile.empty()) {
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) {
      error = "cannot load the font " + fontFile;
    } else {
      cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
      drawLettering(cr, cairoFace);
      cairo_set_font_face(cr, nullptr);
      cairo_font_face_destroy(cairoFace);
    }
  }
  // The context and the surface both go before cairo's static data is reset, since no cairo object
  // may be in use by then. The FreeType face likewise goes before the library it came from.
  cairo_destroy(cr);
  bool written =
      error.empty() && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  if (error.empty() && !written) error = "cannot write " + path;
  cairo_surface_destroy(surface);
  // cairo keeps the face in its caches until this; only then may FreeType let go of it.
  cairo_debug_reset_static_data();
  if (face != nullptr) FT_Done_Face(face);
  if (library != nullptr) FT_Done_FreeType(library);
  return written;
}

}  // namespace

bool writeSampleAdvert(const std::string& folder, const std::string& fontFile,
                       const std::string& clickUrl, std::string& error) {
  ::mkdir(folder.c_str(), 0755);
  const std::string listPath = folder + "/ads.json";
  struct stat existing {};
  if (::stat(listPath.c_str(), &existing) == 0) {
    error = listPath + " exists already; not replacing it";
    return false;
  }
  // The picture comes before the list, so a failure here leaves no list that names a missing
  // picture, and the next try is not refused.
  if (!drawPicture(folder + "/full-edition.png", fontFile, error)) return false;
  nlohmann::json list = {{"adverts", {{{"image", "full-edition.png"}, {"click", clickUrl}}}}};
  std::ofstream out(listPath);
  out << list.dump(2) << "\n";
  if (!out) {
    error = "cannot write " + listPath;
    return false;
  }
  return true;
}

}  // namespace adserver
