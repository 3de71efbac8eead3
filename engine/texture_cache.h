#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/additive_stretch.h"
#include "engine/geometry.h"
#include "engine/late_files.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct TextureInfo {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // pixels of the file
  bool opaque = false;        // every pixel fully opaque: drawn without blending at full opacity
  int64_t lastUsed = 0;       // the frame it was last asked for
  int density = 1;            // pixels of the file per pixel of the named file: 2 for "@2x"
};

// Image files by the name the game uses, loaded once from the assets folder and converted to
// the renderer's own pixel format, so drawing them needs no conversion. An image whose file of
// the wanted resolution is not there is drawn from the other one ("@2x" or plain). A missing or
// damaged file is reported once on stderr, in one line that says what is wrong with it, and then
// draws nothing; a file still on its way (LateFiles) draws nothing and is not reported. It also
// keeps the offscreen targets that layers drawn at a reduced resolution share.
//
// A large image that no frame has drawn for a few seconds (that of a screen no longer shown)
// is let go, and read again from its file when it is next drawn: memory holds what the screen
// on show needs, not every picture seen since the start.
class TextureCache {
 public:
  // appName heads the messages about missing files.
  TextureCache(std::string assetsDir, std::string appName)
      : assetsDir_(std::move(assetsDir)), appName_(std::move(appName)) {}
  ~TextureCache();
  // outputFormat: the pixel layout a software renderer draws into when it has no window (0:
  // ARGB8888).
  void setRenderer(SDL_Renderer* renderer, uint32_t outputFormat = 0);
  // Linear filtering for textures made from now on. The software renderer rotates linearly
  // filtered textures about five times slower, so a window that fell back to it turns it off.
  void setSmoothScaling(bool smooth) { smooth_ = smooth; }
  // Files on their way (nullptr: none); kept by the engine, which outlives the cache's use.
  void setLateFiles(const LateFiles* late) { late_ = late; }
  // Pixel size of the plain file; half that of the "@2x" file when only that one is there or
  // on its way (0 x 0 when neither can be read).
  PixelSize naturalSize(const std::string& file);
  // The texture to draw; with hiRes the "@2x" file when there is one. nullptr when the file is
  // missing, damaged or still on its way.
  const TextureInfo* get(const std::string& file, bool hiRes);
  // Whether a file still on its way was asked for since the last call (a frame drew a blank
  // where its art will be).
  bool takeLateWanted() {
    const bool wanted = lateWanted_;
    lateWanted_ = false;
    return wanted;
  }
  // How many times an image was asked for and not given because it comes later: still on its
  // way, over the frame's decode limit, held back for the first frame or decoding deferred.
  // Whatever was drawn while this grew lacks that image, so a kept picture of it must be made
  // again.
  uint64_t withheldCount() const { return withheld_; }
  // A file has arrived: it is read at its next use, even if it was found missing before.
  void fileArrived(const std::string& file);
  // The same picture turned clockwise by quarterTurns (1 to 3) quarter turns, made once: the
  // software renderer would otherwise turn the whole picture for every frame it is drawn in.
  // width and height are those of the turned picture.
  const TextureInfo* getTurned(const std::string& file, bool hiRes, int quarterTurns);
  // While held, images of kHeldBytes and more that are not loaded yet draw nothing instead of
  // being decoded: a window shows its first frame (the splash picture) before the big sheets
  // are read, and they come with the next frame, once it lets go.
  void holdLargeImages(bool hold) { holdLarge_ = hold; }
  static constexpr size_t kHeldBytes = 1024 * 1024;
  // At most this many pixels of images not held yet are decoded for one frame (0, the default:
  // no limit); the first of a frame always is. An image over it draws nothing in this frame
  // and is decoded in a later one, so that a screen wanting several large images does not
  // hold the page for all of them in one frame.
  void setDecodePixelsPerFrame(size_t pixels) { decodePixelsPerFrame_ = pixels; }
  // Images to decode before a screen asks for them, in this order, a step at a time
  // (decodeAheadStep): a screen with little to draw (the splash) so readies the next one's
  // art, whose first frame then finds it held instead of decoding it all at once.
  void decodeAhead(std::vector<std::string> files) {
    ahead_.insert(ahead_.end(), files.begin(), files.end());
  }
  // One step of that: the next image not held, missing or on its way is decoded, or the one
  // decoded in the last step is made a texture. False once nothing is left to do.
  bool decodeAheadStep();
  bool decodingAhead() const { return !ahead_.empty() || staged_ != nullptr; }
  // Whether the last frame drawn decoded an image (a step then waits for a quieter one).
  bool lastFrameDecoded() const { return lastFrameDecoded_; }
  // While deferred, an image not held yet draws nothing and goes to the front of the images to
  // decode ahead (turned copies are made as ever): a frame drawn so finds what a picture needs
  // without decoding any of it, and the steps then decode it before it is drawn for real.
  void deferDecoding(bool defer) {
    deferDecoding_ = defer;
    deferredQueued_ = 0;
  }
  // Every image asked for while deferred is held now, or known to be missing.
  bool deferredReady() const;
  // A frame has been drawn: images idle for kIdleFrames frames and of at least
  // kReleaseBytes are let go (looked at once a second).
  void frameDrawn();
  static constexpr int64_t kIdleFrames = 180;
  static constexpr size_t kReleaseBytes = 64 * 1024;
  // Another screen is up: once it has drawn its first frame, the images of kReleaseBytes and
  // more that this frame did not draw (the last screen's) go at once rather than after
  // kIdleFrames, so the pictures of two screens are not held side by side for seconds.
  void screenChanged() { screenChanged_ = true; }
  // Images held now, and their pixels in bytes.
  size_t heldCount() const { return loaded_.size(); }
  size_t heldBytes() const;
  static std::string hiResName(const std::string& file);
  // A render target of that size, cleared by whoever draws into it; made once per size and
  // kept until the renderer changes.
  SDL_Texture* renderTarget(int w, int h);
  // Buffers for stretching a reduced target onto the output, kept so a frame allocates none.
  StretchScratch& stretchScratch() { return stretch_; }
  std::vector<uint32_t>& reducedPixels() { return reducedPixels_; }
  // The pixel format textures are converted to (the output's own on the software renderer).
  uint32_t nativeFormat() const { return nativeFormat_; }
  std::string fullPath(const std::string& file) const;
  // True while the renderer that textures were made with is still the current one; objects
  // that keep textures of their own check it before destroying them.
  std::shared_ptr<const bool> rendererToken() const { return rendererAlive_; }
  const std::string& assetsDir() const { return assetsDir_; }

 private:
  TextureInfo* load(const std::string& file, int quarterTurns = 0);
  // The image kept for file (turned so), or nullptr; never decodes.
  TextureInfo* held(const std::string& file, int quarterTurns);
  // The file's pixels, or nullptr with the reason kept in problems_.
  SDL_Surface* decode(const std::string& file);
  // Lets go of the images of kReleaseBytes and more not drawn since frame `since`.
  void releaseUnused(int64_t since);
  void releaseIdle() { releaseUnused(frame_ - kIdleFrames + 1); }
  bool pending(const std::string& file) const { return late_ && late_->pending(file); }
  std::string assetsDir_;
  std::string appName_;
  const LateFiles* late_ = nullptr;
  bool lateWanted_ = false;
  uint64_t withheld_ = 0;
  int64_t frame_ = 0;
  bool holdLarge_ = false;
  size_t decodePixelsPerFrame_ = 0;
  size_t decodedThisFrame_ = 0;  // pixels
  bool decodedInFrame_ = false;  // any image, whatever the limit
  bool lastFrameDecoded_ = false;
  std::deque<std::string> ahead_;
  bool deferDecoding_ = false;
  std::vector<std::string> deferred_;  // asked for while deferred
  size_t deferredQueued_ = 0;          // put at the front of ahead_ in this deferral, in order
  SDL_Surface* staged_ = nullptr;      // decoded ahead, not a texture yet
  std::string stagedFile_;
  // The texture of a decoded image, kept under key; takes the surface.
  TextureInfo* keep(const std::string& key, SDL_Surface* surface);
  // Whether decoding `file`, not held, now would go over this frame's pixels (counted when it
  // would not).
  bool overDecodeBudget(const std::string& file);
  bool screenChanged_ = false;
  SDL_Renderer* renderer_ = nullptr;
  uint32_t nativeFormat_ = 0;
  bool smooth_ = true;
  bool readable_ = false;  // textures are made streaming, to be read by our own blitter
  std::shared_ptr<bool> rendererAlive_ = std::make_shared<bool>(false);
  std::map<std::string, TextureInfo> loaded_;
  std::map<std::pair<int, int>, SDL_Texture*> targets_;
  StretchScratch stretch_;
  std::vector<uint32_t> reducedPixels_;
  std::set<std::string> missing_;
  std::set<std::string> reported_;
  std::map<std::string, std::string> problems_;  // why a file has no texture
};

}  // namespace engine
