/*
 * Opens three font files with FreeType and wraps each one in a cairo font face. Construction runs
 * from the library to its faces to the cairo wrappers, and the destructor undoes this in reverse,
 * because the wrappers point into the faces and the faces belong to the library.
 */
#include "tools/assetgen/fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace assetgen {
namespace {

FT_Face loadFace(FT_Library lib, const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0)
    throw std::runtime_error("cannot load font " + path);
  return face;
}

}  // namespace

Fonts::Fonts(const std::string& dir) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("cannot start FreeType");
  library_ = lib;
  // The destructor does not run for a constructor that throws, so the handles opened so far are
  // released here. Each face is stored in its member straight after loading, which tells the
  // handler what to close.
  try {
    auto regular = loadFace(lib, dir + "/Orbitron-Regular.ttf");
    regularFace_ = regular;
    auto bold = loadFace(lib, dir + "/Orbitron-Bold.ttf");
    boldFace_ = bold;
    auto digits = loadFace(lib, dir + "/Oxanium-Bold.ttf");
    digitsFace_ = digits;
    regular_ = cairo_ft_font_face_create_for_ft_face(regular, 0);
    bold_ = cairo_ft_font_face_create_for_ft_face(bold, 0);
    digits_ = cairo_ft_font_face_create_for_ft_face(digits, 0);
  } catch (...) {
    if (regularFace_) FT_Done_Face(static_cast<FT_Face>(regularFace_));
    if (boldFace_) FT_Done_Face(static_cast<FT_Face>(boldFace_));
    FT_Done_FreeType(lib);
    throw;
  }
}

Fonts::~Fonts() {
  cairo_font_face_destroy(regular_);
  cairo_font_face_destroy(bold_);
  cairo_font_face_destroy(digits_);
  // Drop cairo's font caches before the faces they point into go away.
  cairo_debug_reset_static_data();
  FT_Done_Face(static_cast<FT_Face>(regularFace_));
  FT_Done_Face(static_cast<FT_Face>(boldFace_));
  FT_Done_Face(static_cast<FT_Face>(digitsFace_));
  FT_Done_FreeType(static_cast<FT_Library>(library_));
}

}  // namespace assetgen
