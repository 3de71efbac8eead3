/*
 * Tiles the listed images onto a six-column sheet, each fitted over a checkerboard with its path
 * and pixel size below, and saves the sheet as a PNG. The images are read back from disk, relative
 * to the folder that will hold the sheet, so they must be written there before this is called. An
 * image that cannot be read, or a failed save, throws.
 */
#include "tools/assetgen/contact_sheet.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/paint.h"

namespace assetgen {

void writeContactSheet(const Output& out, const Fonts& fonts, const std::filesystem::path& file) {
  const std::filesystem::path root = file.parent_path();
  const std::vector<std::string> images = out.reviewedImages();
  const int columns = 6, cellW = 320, cellH = 280, thumbW = 300, thumbH = 232;
  // Rounds up so a partly filled last row gets its space: 13 images give (13 + 5) / 6 = 3 rows. An
  // empty list still produces one blank row.
  int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
  Canvas sheet(columns * cellW, std::max(1, rows) * cellH);
  cairo_t* cr = sheet.cr();
  cairo_set_source_rgb(cr, 0.10, 0.10, 0.12);
  cairo_paint(cr);
  TextStyle label{fonts.regular(), 11, 0};
  for (size_t i = 0; i < images.size(); ++i) {
    double x = static_cast<double>(i % columns) * cellW + 10;
    double y = static_cast<double>(i / columns) * cellH + 10;
    // Checkerboard behind each image so transparency shows.
    for (int cy = 0; cy < thumbH; cy += 10)
      for (int cx = 0; cx < thumbW; cx += 10) {
        double v = ((cx + cy) / 10) % 2 ? 0.22 : 0.17;
        cairo_set_source_rgb(cr, v, v, v);
        cairo_rectangle(cr, x + cx, y + cy, 10, 10);
        cairo_fill(cr);
      }
    cairo_surface_t* img = cairo_image_surface_create_from_png((root / images[i]).c_str());
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(img);
      throw std::runtime_error("contact sheet: cannot read " + images[i]);
    }
    int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    // The tightest limit wins, which keeps the proportions. A 64x64 image stops at the cap of 3,
    // and a 600x232 one is halved to fit the width.
    double k = std::min({3.0, static_cast<double>(thumbW) / w, static_cast<double>(thumbH) / h});
    cairo_save(cr);
    cairo_translate(cr, x + (thumbW - w * k) / 2, y + (thumbH - h * k) / 2);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, img, 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the source
    // surface. Nearest keeps enlarged pixels crisp.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             k >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(img);
    std::string text = images[i] + "  " + std::to_string(w) + "x" + std::to_string(h);
    cairo_set_font_face(cr, label.face);
    cairo_set_font_size(cr, label.size);
    cairo_move_to(cr, x, y + thumbH + 20);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_show_text(cr, text.c_str());
  }
  if (cairo_surface_write_to_png(sheet.surface(), file.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + file.string());
}

}  // namespace assetgen
