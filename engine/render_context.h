#pragma once
#include "engine/font_cache.h"
#include "engine/geometry.h"
#include "engine/letterbox.h"
#include "engine/pixel_image.h"
#include "engine/texture_cache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

enum class BlendMode;

// What a display object needs to draw itself: the SDL renderer, the caches and the letterbox.
// Transforms passed to draw() are in content units; the context maps them to device pixels.
class RenderContext {
 public:
  RenderContext(SDL_Renderer* r, TextureCache& t, FontCache& f, const Letterbox& lb)
      : renderer_(r), textures_(t), fonts_(f), letterbox_(lb) {}
  SDL_Renderer* renderer() const { return renderer_; }
  TextureCache& textures() { return textures_; }
  FontCache& fonts() { return fonts_; }
  const Letterbox& letterbox() const { return letterbox_; }
  // Content -> device transform.
  Transform device() const {
    return {letterbox_.scale, 0, 0, letterbox_.scale, letterbox_.offsetX, letterbox_.offsetY};
  }

  // Draws (part of) a texture over the local rectangle (left, top, w, h) under `world`.
  void drawTexture(SDL_Texture* tex, const int* src /* x,y,w,h or null */, double left, double top,
                   double w, double h, const Transform& world, double alpha, Color tint,
                   BlendMode blend);
  // Fills the local rectangle with a colour (rotation allowed).
  void fillRect(double left, double top, double w, double h, const Transform& world, Color c,
                double alpha, BlendMode blend);
  void strokeRect(double left, double top, double w, double h, const Transform& world, Color c,
                  double alpha, double lineWidth);

  // Drawing straight in device pixels, for what is laid out on the output itself (an advert
  // over the whole screen, bands included).
  // Paints the whole output with c, replacing what was there.
  void paintOutput(Color c);
  // c blended over the rectangle, its one-pixel outline, a one-pixel line.
  void fillDevice(const DeviceRect& r, Color c);
  void outlineDevice(const DeviceRect& r, Color c);
  void lineDevice(int x0, int y0, int x1, int y1, Color c);

 private:
  SDL_Renderer* renderer_;
  TextureCache& textures_;
  FontCache& fonts_;
  Letterbox letterbox_;
};

}  // namespace engine
