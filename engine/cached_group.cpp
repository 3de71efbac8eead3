/*
 * Draws a group through a kept texture, made anew only when a hash of its look changes, the
 * texture no longer fits or the group has moved too far. draw() hashes the group and its children
 * first, then falls back to plain drawing, refreshes the picture or just copies it. The signature,
 * the position and the size stored with the picture describe that one texture and must change
 * together with it.
 */
#include "engine/cached_group.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "engine/display_types.h"
#include "engine/render_context.h"

namespace engine {

namespace {

// FNV-1a over the bytes of everything that decides what the group looks like.
class Signature {
 public:
  // Hashes the raw bytes, so T must have no padding; structs get an overload that adds them field
  // by field. Pointers are hashed as addresses, not by what they point to.
  template <class T>
  void add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
  }
  void add(const std::string& s) {
    // The length goes in first, so that neighbouring strings "ab", "c" and "a", "bc" do not feed
    // the same bytes.
    add(s.size());
    for (unsigned char c : s) hash_ = (hash_ ^ c) * 1099511628211ull;
  }
  void add(const Color& c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
  void add(const Transform& t) {
    for (double v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) add(v);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};

// Adds the object and what it draws; false for a kind of object whose look it cannot tell.
bool addObject(Signature& s, const DisplayObject& o) {
  // The address makes replacing a child by an equal one at another address count as a change.
  s.add(&o);
  for (double v : {o.x, o.y, o.rotation, o.xScale, o.yScale, o.alpha, o.anchorX, o.anchorY})
    s.add(v);
  s.add(o.isVisible);
  s.add(o.tint);
  s.add(static_cast<int>(o.blendMode));
  // Compares the exact type, because a subclass may draw something else. A CachedGroup nested in
  // the group is thus unknown too and makes the outer one draw as usual.
  const std::type_info& type = typeid(o);
  if (type == typeid(Group)) {
    const auto& g = static_cast<const Group&>(o);
    s.add(g.numChildren());
    for (const auto& child : g.children())
      if (!addObject(s, *child)) return false;
  } else if (type == typeid(Image)) {
    const auto& i = static_cast<const Image&>(o);
    s.add(i.file());
    s.add(i.width());
    s.add(i.height());
  } else if (type == typeid(Sprite)) {
    const auto& sp = static_cast<const Sprite&>(o);
    s.add(&sp.sheet());
    s.add(sp.frame());
  } else if (type == typeid(Text)) {
    const auto& t = static_cast<const Text&>(o);
    s.add(t.text());
    s.add(t.font());
    s.add(t.fontSize());
    s.add(t.fillColor());
  } else if (type == typeid(Rect)) {
    const auto& r = static_cast<const Rect&>(o);
    s.add(r.width());
    s.add(r.height());
    s.add(r.fillColor);
    s.add(r.hasFill);
    s.add(r.strokeColor);
    s.add(r.strokeWidth);
  } else {
    return false;
  }
  return true;
}

}  // namespace

CachedGroup::~CachedGroup() { release(); }

void CachedGroup::release() {
  // A renderer that was replaced or destroyed took its textures with it.
  if (picture_ && pictureRenderer_ && *pictureRenderer_) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  pictureRenderer_.reset();
}

void CachedGroup::draw(RenderContext& ctx, const Transform& world, double parentAlpha) {
  Signature s;
  bool known = true;
  // Everything but where the group stands, which only shifts the picture.
  for (double v : {world.a, world.b, world.c, world.d}) s.add(v);
  s.add(parentAlpha);
  const Letterbox& lb = ctx.letterbox();
  for (double v : {lb.scale, lb.offsetX, lb.offsetY}) s.add(v);
  s.add(numChildren());
  // Stops hashing at the first unknown child; the signature is not used then.
  for (const auto& child : children()) known = known && addObject(s, *child);
  s.add(alpha);
  // The copy below overwrites the whole output, so it would wipe out whatever was drawn before
  // this group.
  if (!known || ctx.drewAnything()) {
    Group::draw(ctx, world, parentAlpha);
    return;
  }
  SDL_Renderer* r = ctx.renderer();
  // At scale 1.5 the margin is 24 pixels, so a 1280 x 720 output gets a 1328 x 768 picture.
  const int margin = static_cast<int>(std::ceil(kShiftRoom * lb.scale));
  const int w = lb.outputWidth + 2 * margin, h = lb.outputHeight + 2 * margin;
  // The group's move since the picture was made, in whole device pixels.
  long shiftX = std::lround((world.tx - pictureTx_) * lb.scale);
  long shiftY = std::lround((world.ty - pictureTy_) * lb.scale);
  const bool sized = picture_ && pictureRenderer_ && *pictureRenderer_ && pictureW_ == w &&
                     pictureH_ == h && margin_ == margin;
  // A shift equal to the margin still fits, as the copied part then touches the picture's edge.
  // One pixel more would reach outside it.
  const bool stale = !sized || !whole_ || signature_ != s.value() || std::labs(shiftX) > margin ||
                     std::labs(shiftY) > margin;
  if (stale) {
    if (!sized) {
      release();
      picture_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      pictureRenderer_ = ctx.textures().rendererToken();
      pictureW_ = w;
      pictureH_ = h;
      margin_ = margin;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    if (!picture_ || SDL_SetRenderTarget(r, picture_) != 0) {
      // Letting the picture go makes the next draw try to create it again.
      release();
      Group::draw(ctx, world, parentAlpha);
      return;
    }
    // What the output holds when nothing has been drawn yet.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // The output's letterbox, moved in by the margin on a larger output.
    Letterbox larger = lb;
    larger.offsetX += margin;
    larger.offsetY += margin;
    larger.outputWidth = w;
    larger.outputHeight = h;
    RenderContext inner(r, ctx.textures(), ctx.fonts(), larger);
    // If the count grows while the children draw, some image was left out, and whole_ stays false
    // so that the next draw makes the picture again.
    const uint64_t withheld = ctx.textures().withheldCount();
    Group::draw(inner, world, parentAlpha);
    whole_ = ctx.textures().withheldCount() == withheld;
    // The copy below must go to the output, not into the picture itself.
    SDL_SetRenderTarget(r, previous);
    signature_ = s.value();
    pictureTx_ = world.tx;
    pictureTy_ = world.ty;
    // The new picture was made where the group stands now.
    shiftX = shiftY = 0;
    ++pictures_;
  }
  SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
  // A group moved right by 5 pixels shows the part starting 5 pixels further left: with a margin
  // of 24, at x = 19.
  const SDL_Rect part{margin - static_cast<int>(shiftX), margin - static_cast<int>(shiftY),
                      lb.outputWidth, lb.outputHeight};
  SDL_RenderCopy(r, picture_, &part, nullptr);
  // SDL was called directly here, so the context has to be told that the output now holds
  // something.
  ctx.markDrawn();
}

}  // namespace engine
