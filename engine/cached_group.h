#pragma once
#include <cstdint>
#include <memory>

#include "engine/display_object.h"

struct SDL_Texture;

namespace engine {

// A group that keeps a picture of what it drew and copies that picture while nothing in it
// changed: for layers that stay put for a long time, such as a scene's backdrop. The picture
// is made again whenever any property of the group, of its children or of the output
// changes. It stands for the group only where the group is the first thing of the frame
// (so the picture holds exactly what drawing it would leave) and its children are plain
// images, sprites, texts, rectangles and groups; anywhere else the group draws as usual.
//
// The picture reaches kShiftRoom content units past the output on every side, so the group
// moved as a whole by up to that much (a screen shake moving the stage) is the same picture
// copied shifted by whole pixels: a shake neither draws the children again nor reads back
// images that were let go while only the picture was drawn.
//
// A picture made while an image in it could not be drawn yet (still downloading, or waiting
// for a later frame's decoding) is made again in the next frame, until it holds them all.
class CachedGroup : public Group {
 public:
  static constexpr double kShiftRoom = 16;

  explicit CachedGroup(Engine& engine) : Group(engine) {}
  ~CachedGroup() override;
  void draw(RenderContext& ctx, const Transform& world, double parentAlpha) override;
  // Times the picture was made (tests).
  uint64_t pictures() const { return pictures_; }

 private:
  void release();
  SDL_Texture* picture_ = nullptr;
  std::shared_ptr<const bool> pictureRenderer_;  // whether picture_'s renderer still exists
  int pictureW_ = 0, pictureH_ = 0;
  int margin_ = 0;                        // device pixels of the picture past each edge
  double pictureTx_ = 0, pictureTy_ = 0;  // where the group stood when it was drawn
  uint64_t signature_ = 0;
  bool whole_ = false;  // the picture lacks no image that was withheld while it was made
  uint64_t pictures_ = 0;
};

}  // namespace engine
