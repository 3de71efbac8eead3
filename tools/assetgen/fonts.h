#pragma once
// The game's fonts, loaded once through FreeType for drawing text into images: Orbitron for
// words, and Oxanium Bold for numbers, whose zero is not slashed. Cairo serialises its own use of
// each face, so the faces can be shared by every drawing thread.

#include <cairo.h>

#include <string>

namespace assetgen {

class Fonts {
 public:
  // Loads Orbitron-Regular.ttf, Orbitron-Bold.ttf and Oxanium-Bold.ttf from `dir`; throws
  // when one is missing.
  explicit Fonts(const std::string& dir);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  cairo_font_face_t* regular() const { return regular_; }
  cairo_font_face_t* bold() const { return bold_; }
  cairo_font_face_t* digits() const { return digits_; }

 private:
  void* library_ = nullptr;  // FT_Library
  void* regularFace_ = nullptr;
  void* boldFace_ = nullptr;
  void* digitsFace_ = nullptr;
  cairo_font_face_t* regular_ = nullptr;
  cairo_font_face_t* bold_ = nullptr;
  cairo_font_face_t* digits_ = nullptr;
};

}  // namespace assetgen
