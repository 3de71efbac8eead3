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
class CachedGroup : public Group {
 public:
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
  uint64_t signature_ = 0;
  uint64_t pictures_ = 0;
};

}  // namespace engine
