#pragma once
#include <memory>
#include <string>

#include "engine/display_object.h"
#include "engine/sprite_sheet.h"

namespace engine {

// An image file drawn at its natural size or at a given content size.
class Image : public DisplayObject {
 public:
  Image(Engine& engine, std::string file, double w, double h, bool fixedSize);
  const char* typeName() const override { return "image"; }
  double width() const override { return w_; }
  double height() const override { return h_; }
  const std::string& file() const { return file_; }
  // Placed at a given size, so an "@2x" file may stand in on dense screens.
  bool fixedSize() const { return fixedSize_; }
  void draw(RenderContext& ctx, const Transform& world, double parentAlpha) override;

 private:
  std::string file_;
  double w_, h_;
  bool fixedSize_;
};

// An animated sprite: one sheet, one sequence, timed by the engine's clock.
class Sprite : public DisplayObject {
 public:
  Sprite(Engine& engine, std::shared_ptr<const ImageSheet> sheet, SpriteSequence sequence);
  const char* typeName() const override { return "sprite"; }
  double width() const override { return sheet_->frameWidth; }
  double height() const override { return sheet_->frameHeight; }
  void play();
  void pause();
  bool isPlaying() const { return playing_; }
  // The sheet frame (1 based) shown now.
  int frame() const;
  const ImageSheet& sheet() const { return *sheet_; }
  const SpriteSequence& sequence() const { return sequence_; }
  void draw(RenderContext& ctx, const Transform& world, double parentAlpha) override;

 private:
  double elapsedMs() const;
  std::shared_ptr<const ImageSheet> sheet_;
  SpriteSequence sequence_;
  bool playing_ = false;
  double startedAt_ = 0;  // engine time when play began, minus time already played
  double pausedElapsed_ = 0;
};

// Text in a named font; the texture is made again only when the text changes.
class Text : public DisplayObject {
 public:
  Text(Engine& engine, std::string text, std::string font, double size);
  ~Text() override;
  const char* typeName() const override { return "text"; }
  double width() const override;
  double height() const override;
  const std::string& text() const { return text_; }
  void setText(std::string text);
  const std::string& font() const { return font_; }
  double fontSize() const { return size_; }
  void setFillColor(Color c);
  Color fillColor() const { return color_; }
  void draw(RenderContext& ctx, const Transform& world, double parentAlpha) override;

 private:
  void measure();
  void releaseTexture();
  std::string text_, font_;
  double size_;
  Color color_;
  double w_ = 0, h_ = 0;
  void* texture_ = nullptr;                      // SDL_Texture*
  std::shared_ptr<const bool> textureRenderer_;  // whether texture_'s renderer still exists
  double textureScale_ = 0;
  bool dirty_ = true;
};

// A filled and/or outlined rectangle.
class Rect : public DisplayObject {
 public:
  Rect(Engine& engine, double w, double h) : DisplayObject(engine), w_(w), h_(h) {}
  const char* typeName() const override { return "rect"; }
  double width() const override { return w_; }
  double height() const override { return h_; }
  void setSize(double w, double h) {
    w_ = w;
    h_ = h;
  }
  Color fillColor{255, 255, 255, 255};
  bool hasFill = true;
  Color strokeColor{0, 0, 0, 255};
  double strokeWidth = 0;
  void draw(RenderContext& ctx, const Transform& world, double parentAlpha) override;

 private:
  double w_, h_;
};

}  // namespace engine
