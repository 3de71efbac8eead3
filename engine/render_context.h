#pragma once
#include <functional>

#include "engine/font_cache.h"
#include "engine/geometry.h"
#include "engine/letterbox.h"
#include "engine/pixel_image.h"
#include "engine/texture_cache.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

enum class BlendMode;

// What a display object needs to draw itself: the SDL renderer, the caches and the letterbox.
// Transforms passed to draw() are in content units; the context maps them to device pixels.
class RenderContext {
 public:
  // output: the pixels the renderer draws into when it is SDL's software renderer (written
  // directly where that saves a pass), else nullptr.
  RenderContext(SDL_Renderer* r, TextureCache& t, FontCache& f, const Letterbox& lb,
                SDL_Surface* output = nullptr)
      : renderer_(r), textures_(t), fonts_(f), letterbox_(lb), output_(output) {}
  SDL_Renderer* renderer() const { return renderer_; }
  TextureCache& textures() { return textures_; }
  FontCache& fonts() { return fonts_; }
  const Letterbox& letterbox() const { return letterbox_; }
  // Content -> device transform.
  Transform device() const {
    return {letterbox_.scale, 0, 0, letterbox_.scale, letterbox_.offsetX, letterbox_.offsetY};
  }

  // Draws (part of) a texture over the local rectangle (left, top, w, h) under `world`. An
  // opaque texture drawn normally at full opacity is copied without blending.
  void drawTexture(SDL_Texture* tex, const int* src /* x,y,w,h or null */, double left, double top,
                   double w, double h, const Transform& world, double alpha, Color tint,
                   BlendMode blend, bool opaque = false);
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

  // Runs `draw` into an offscreen target at 1/divisor of the output's resolution in each
  // direction (everything it draws adds onto black), then adds the part it drew onto the
  // output, stretched back with linear filtering. For soft, additive layers whose detail is
  // coarser than the pixels they cover. On the software renderer the stretch and the add are
  // one pass straight into the output's pixels (SDL would stretch into a cleared picture of
  // the output's size first, then add that in a second pass).
  void drawAdditiveReduced(int divisor, const std::function<void(RenderContext&)>& draw);

  // Whether anything has been drawn through this context since the output was cleared.
  bool drewAnything() const { return drewAnything_; }
  void markDrawn() { drewAnything_ = true; }

 private:
  // The device-pixel box of what was drawn since tracking began (empty when nothing was).
  struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    void add(float ax0, float ay0, float ax1, float ay1);
  };

  SDL_Renderer* renderer_;
  TextureCache& textures_;
  FontCache& fonts_;
  Letterbox letterbox_;
  // For an unturned copy: cuts a stretched copy that reaches past the output down to what is
  // visible (srcOut and dst then give that part); false when none of it is.
  bool clipToOutput(SDL_Texture* tex, const SDL_Rect* src, SDL_FRect& dst, SDL_Rect& srcOut) const;
  // An unturned, scaled copy of a readable texture (TextureCache's on the software renderer)
  // drawn straight into the output's pixels by our own blitter; false when it cannot be, and
  // SDL draws it.
  bool copyOntoOutput(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, int blendMode,
                      unsigned char alphaMod, Color tint);
  // Adds the target's box (in its pixels) onto the output in one pass; false when the output
  // cannot be written directly.
  bool addOntoOutput(int w, int h, int x0, int y0, int x1, int y1, int divisor);

  SDL_Surface* output_;
  Box* drawn_ = nullptr;  // set while drawing into a reduced target
  bool drewAnything_ = false;
};

}  // namespace engine
