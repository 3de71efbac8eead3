#include "engine/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/png_decode.h"
#include "engine/png_header.h"
#include "engine/printable_text.h"

namespace engine {

TextureCache::~TextureCache() {
  setRenderer(nullptr);
  if (staged_) SDL_FreeSurface(staged_);
}

namespace {

// What the renderer draws into: the window's (or the headless surface's) format on the software
// renderer, whose blits are plain copies only between equal formats; else its first texture
// format, the one it handles best.
uint32_t outputFormat(SDL_Renderer* renderer, uint32_t surfaceFormat) {
  SDL_RendererInfo info;
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return SDL_PIXELFORMAT_ARGB8888;
  if (info.flags & SDL_RENDERER_SOFTWARE) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    uint32_t f = window ? SDL_GetWindowPixelFormat(window) : uint32_t{SDL_PIXELFORMAT_UNKNOWN};
    if (SDL_BYTESPERPIXEL(f) == 4) return f;
    if (SDL_BYTESPERPIXEL(surfaceFormat) == 4) return surfaceFormat;
    return SDL_PIXELFORMAT_ARGB8888;  // the headless surface
  }
  if (info.num_texture_formats > 0) return info.texture_formats[0];
  return SDL_PIXELFORMAT_ARGB8888;
}

// The same channel layout with an alpha channel, for images that need one.
uint32_t withAlpha(uint32_t format) {
  switch (format) {
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_XBGR8888:
      return SDL_PIXELFORMAT_ABGR8888;
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_RGBX8888:
      return SDL_PIXELFORMAT_RGBA8888;
    case SDL_PIXELFORMAT_BGRA8888:
    case SDL_PIXELFORMAT_BGRX8888:
      return SDL_PIXELFORMAT_BGRA8888;
    default:
      return SDL_PIXELFORMAT_ARGB8888;
  }
}

// The same channel layout without alpha, for images that are opaque all over. The software
// renderer rotates such an image in one pass; with an alpha channel it would also build and
// blend a mask to keep the corners clear.
uint32_t withoutAlpha(uint32_t format) {
  switch (withAlpha(format)) {
    case SDL_PIXELFORMAT_ABGR8888:
      return SDL_PIXELFORMAT_XBGR8888;
    case SDL_PIXELFORMAT_RGBA8888:
      return SDL_PIXELFORMAT_RGBX8888;
    case SDL_PIXELFORMAT_BGRA8888:
      return SDL_PIXELFORMAT_BGRX8888;
    default:
      return SDL_PIXELFORMAT_XRGB8888;
  }
}

bool everyPixelOpaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  if (SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = static_cast<const Uint32*>(s->pixels) + y * (s->pitch / 4);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & s->format->Amask) != s->format->Amask) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

}  // namespace

void TextureCache::setRenderer(SDL_Renderer* renderer, uint32_t surfaceFormat) {
  for (auto& [name, info] : loaded_) {
    if (info.texture) SDL_DestroyTexture(info.texture);
    info.texture = nullptr;
  }
  loaded_.clear();
  for (auto& [size, target] : targets_) SDL_DestroyTexture(target);
  targets_.clear();
  nativeFormat_ = renderer ? outputFormat(renderer, surfaceFormat) : 0;
  SDL_RendererInfo info;
  readable_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  *rendererAlive_ = false;
  rendererAlive_ = std::make_shared<bool>(renderer != nullptr);
  renderer_ = renderer;
}

std::string TextureCache::fullPath(const std::string& file) const {
  if (!file.empty() && file[0] == '/') return file;
  return assetsDir_.empty() ? file : assetsDir_ + "/" + file;
}

std::string TextureCache::hiResName(const std::string& file) {
  auto dot = file.find_last_of('.');
  auto slash = file.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + "@2x";
  return file.substr(0, dot) + "@2x" + file.substr(dot);
}

namespace {

// Image files are ours, but a side this long is no game image and would cost gigabytes.
constexpr std::uint32_t kMaxImageSide = 8192;

// Reads the size from a PNG header without decoding the image.
bool pngSize(const std::string& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  unsigned char hdr[24];
  if (!in.read(reinterpret_cast<char*>(hdr), 24)) return false;
  std::optional<PngSize> size = readPngSize(hdr, sizeof hdr);
  if (!size || size->width > kMaxImageSide || size->height > kMaxImageSide) return false;
  w = static_cast<int>(size->width);
  h = static_cast<int>(size->height);
  return true;
}

// The whole file; nothing (with errno set) when it cannot be opened.
std::optional<std::string> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // In one read where the size is known (a character at a time costs as much as the decode in
  // the browser); else as it comes.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0 && in) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (in.read(bytes.data(), size)) return bytes;
    in.clear();
    in.seekg(0, std::ios::beg);
  }
  in.clear();
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool startsLikePng(const std::string& bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}

}  // namespace

SDL_Surface* TextureCache::decode(const std::string& file) {
  const std::string path = fullPath(file);
  errno = 0;
  std::optional<std::string> bytes = readWhole(path);
  if (!bytes) {
    problems_[file] =
        errno == ENOENT || errno == ENOTDIR
            ? "image not found: " + printableText(path)
            : "image " + printableText(path) + " cannot be read: " + std::strerror(errno);
    return nullptr;
  }
  if (!startsLikePng(*bytes)) {
    // Another format: SDL_image reads it.
    SDL_RWops* in = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* surface = in ? IMG_Load_RW(in, 1) : nullptr;
    if (!surface)
      problems_[file] =
          "image " + printableText(path) + " cannot be read: " + printableText(IMG_GetError());
    return surface;
  }
  // PNGs go through libpng's simplified reader, which hands its complaint back instead of
  // printing it the way the reader inside SDL_image does.
  PngDecode png = decodeCheckedPng(reinterpret_cast<const unsigned char*>(bytes->data()),
                                   bytes->size(), kMaxImageSide);
  if (!png.image) {
    problems_[file] = "image " + printableText(path) + " " + png.error;
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, png.image->width, png.image->height, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    problems_[file] = "image " + printableText(path) + ": " + printableText(SDL_GetError());
    return nullptr;
  }
  const auto rowBytes = static_cast<std::size_t>(png.image->width) * 4;
  for (int y = 0; y < png.image->height; ++y)
    std::memcpy(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch,
                png.image->rgba.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  return surface;
}

PixelSize TextureCache::naturalSize(const std::string& file) {
  auto it = loaded_.find(file);
  if (it != loaded_.end()) return {it->second.width, it->second.height};
  PixelSize size;
  if (pngSize(fullPath(file), size.width, size.height)) return size;
  if (std::optional<PixelSize> late = late_ ? late_->size(file) : std::nullopt) return *late;
  // Only the high-resolution file: the image keeps the size of the plain one, half of it.
  const std::string hi = hiResName(file);
  std::optional<PixelSize> hiSize = late_ ? late_->size(hi) : std::nullopt;
  if (!hiSize && pngSize(fullPath(hi), size.width, size.height)) hiSize = size;
  if (hiSize && (hiSize->width > 0 || hiSize->height > 0))
    return {(hiSize->width + 1) / 2, (hiSize->height + 1) / 2};
  if (TextureInfo* info = load(file)) return {info->width, info->height};
  return {};
}

void TextureCache::fileArrived(const std::string& file) {
  missing_.erase(file);
  reported_.erase(file);
  problems_.erase(file);
}

namespace {

// The picture turned clockwise by quarter turns, in ARGB8888; nullptr when it cannot be made.
SDL_Surface* turned(SDL_Surface* from, int quarterTurns) {
  SDL_Surface* src = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!src) return nullptr;
  const int w = src->w, h = src->h;
  const bool odd = quarterTurns % 2 != 0;
  SDL_Surface* dst =
      SDL_CreateRGBSurfaceWithFormat(0, odd ? h : w, odd ? w : h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (dst) {
    auto at = [](SDL_Surface* s, int x, int y) -> Uint32& {
      return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    for (int y = 0; y < dst->h; ++y)
      for (int x = 0; x < dst->w; ++x) {
        int sx = quarterTurns == 1 ? y : quarterTurns == 2 ? w - 1 - x : w - 1 - y;
        int sy = quarterTurns == 1 ? h - 1 - x : quarterTurns == 2 ? h - 1 - y : x;
        at(dst, x, y) = at(src, sx, sy);
      }
  }
  SDL_FreeSurface(src);
  return dst;
}

// A streaming texture holding the surface's pixels, which locking it hands back as they are
// (true of the software renderer, where the texture is a surface of its own); nullptr where the
// renderer keeps them elsewhere.
SDL_Texture* readableTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* t = SDL_CreateTexture(renderer, surface->format->format, SDL_TEXTUREACCESS_STREAMING,
                                     surface->w, surface->h);
  if (!t) return nullptr;
  bool same = false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) == 0 &&
      SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
    const size_t row = static_cast<size_t>(surface->w) * 4;
    same = pitch >= static_cast<int>(row);
    for (int y = 0; same && y < surface->h; y += std::max(1, surface->h - 1))
      same = std::memcmp(static_cast<const Uint8*>(pixels) + static_cast<size_t>(y) * pitch,
                         static_cast<const Uint8*>(surface->pixels) +
                             static_cast<size_t>(y) * surface->pitch,
                         row) == 0;
    SDL_UnlockTexture(t);
  }
  if (same) return t;
  SDL_DestroyTexture(t);
  return nullptr;
}

// The key an image is kept under: its file, or the file and its turns for a turned copy.
std::string keyOf(const std::string& file, int quarterTurns) {
  return quarterTurns ? file + "\n" + std::to_string(quarterTurns) + " quarter turns" : file;
}

}  // namespace

TextureInfo* TextureCache::held(const std::string& file, int quarterTurns) {
  auto it = quarterTurns ? loaded_.find(keyOf(file, quarterTurns)) : loaded_.find(file);
  return it == loaded_.end() ? nullptr : &it->second;
}

TextureInfo* TextureCache::load(const std::string& file, int quarterTurns) {
  const std::string key = keyOf(file, quarterTurns);
  auto it = loaded_.find(key);
  if (it != loaded_.end()) return &it->second;
  if (missing_.count(file)) return nullptr;
  SDL_Surface* surface = nullptr;
  if (staged_ && stagedFile_ == file && !quarterTurns) std::swap(surface, staged_);
  if (!surface) surface = decode(file);
  if (!surface) {
    missing_.insert(file);
    return nullptr;
  }
  decodedInFrame_ = true;
  if (quarterTurns) {
    SDL_Surface* t = turned(surface, quarterTurns);
    SDL_FreeSurface(surface);
    if (!t) return nullptr;
    surface = t;
  }
  return keep(key, surface);
}

TextureInfo* TextureCache::keep(const std::string& key, SDL_Surface* surface) {
  TextureInfo info;
  info.lastUsed = frame_;
  info.width = surface->w;
  info.height = surface->h;
  if (renderer_) {
    // Made in the renderer's own format, so drawing converts nothing; an image without any
    // see-through pixel is drawn as a plain copy. Each copy goes as soon as the next one is
    // made: a large sheet is held twice at most on its way, not four times.
    if (surface->format->BytesPerPixel != 4) {
      if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
        SDL_FreeSurface(surface);
        surface = argb;
      }
    }
    info.opaque = surface->format->BytesPerPixel == 4 && everyPixelOpaque(surface);
    uint32_t format = info.opaque ? withoutAlpha(nativeFormat_) : withAlpha(nativeFormat_);
    if (surface->format->format != format) {
      if (SDL_Surface* native = SDL_ConvertSurfaceFormat(surface, format, 0)) {
        SDL_FreeSurface(surface);
        surface = native;
      }
    }
    // On the software renderer a texture is made readable (streaming, where locking hands out
    // the renderer's own pixels), so scaled copies can be drawn from it by our own blitter.
    if (readable_) info.texture = readableTexture(renderer_, surface);
    if (!info.texture) {
      info.texture = SDL_CreateTexture(renderer_, surface->format->format, SDL_TEXTUREACCESS_STATIC,
                                       surface->w, surface->h);
      if (info.texture &&
          SDL_UpdateTexture(info.texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(info.texture);
        info.texture = nullptr;
      }
    }
    if (!info.texture) info.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (info.texture) {
      SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(info.texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
  }
  SDL_FreeSurface(surface);
  return &loaded_.emplace(key, info).first->second;
}

const TextureInfo* TextureCache::get(const std::string& file, bool hiRes) {
  if (holdLarge_ && !loaded_.count(file) && !loaded_.count(hiResName(file))) {
    const std::string hi = hiResName(file);
    int w = 0, h = 0;
    bool sized = (hiRes && !missing_.count(hi) && pngSize(fullPath(hi), w, h)) ||
                 pngSize(fullPath(file), w, h);
    if (sized && static_cast<size_t>(w) * static_cast<size_t>(h) * 4 >= kHeldBytes) {
      ++withheld_;
      return nullptr;
    }
  }
  return getTurned(file, hiRes, 0);
}

const TextureInfo* TextureCache::getTurned(const std::string& file, bool hiRes, int quarterTurns) {
  if (quarterTurns < 0 || quarterTurns > 3) quarterTurns = 0;
  // The wanted resolution first, the other one when the wanted file is not there.
  const std::string hi = hiResName(file);
  const std::string* order[2] = {hiRes ? &hi : &file, hiRes ? &file : &hi};
  for (const std::string* name : order) {
    // Held: drawn at once (every frame's common case, so looked up once).
    TextureInfo* info = held(*name, quarterTurns);
    if (!info) {
      if (pending(*name)) {
        lateWanted_ = true;
        ++withheld_;
        return nullptr;
      }
      if (missing_.count(*name)) continue;
      if (deferDecoding_ && !quarterTurns) {
        int w = 0, h = 0;
        if (!pngSize(fullPath(*name), w, h)) continue;  // not there: the other file, if any
        if (std::find(deferred_.begin(), deferred_.end(), *name) == deferred_.end()) {
          deferred_.push_back(*name);
          ahead_.insert(ahead_.begin() + static_cast<std::ptrdiff_t>(deferredQueued_++), *name);
        }
        ++withheld_;
        return nullptr;
      }
      if (overDecodeBudget(*name)) {
        ++withheld_;
        return nullptr;
      }
      info = load(*name, quarterTurns);
    }
    if (info) {
      info->lastUsed = frame_;
      if (name == &hi) info->density = 2;
      return info;
    }
  }
  if (quarterTurns) return getTurned(file, hiRes, 0);  // unturned, or says what is wrong
  if (deferDecoding_) return nullptr;                  // said when drawn for real
  if (reported_.insert(file).second)
    std::fprintf(stderr, "%s: %s\n", appName_.c_str(), problems_[file].c_str());
  return nullptr;
}

bool TextureCache::overDecodeBudget(const std::string& file) {
  if (decodePixelsPerFrame_ == 0) return false;
  int w = 0, h = 0;
  if (!pngSize(fullPath(file), w, h)) return false;  // not there or no PNG: load() says why
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (decodedThisFrame_ > 0 && decodedThisFrame_ + pixels > decodePixelsPerFrame_) return true;
  decodedThisFrame_ += std::max<size_t>(pixels, 1);
  return false;
}

bool TextureCache::decodeAheadStep() {
  if (staged_) {
    SDL_Surface* surface = staged_;
    staged_ = nullptr;
    keep(stagedFile_, surface);
    return decodingAhead();
  }
  while (!ahead_.empty()) {
    const std::string file = std::move(ahead_.front());
    ahead_.pop_front();
    if (loaded_.count(file) || missing_.count(file) || pending(file)) continue;
    // A file that cannot be read is kept as missing and reported when a screen asks for it.
    staged_ = decode(file);
    if (!staged_) missing_.insert(file);
    stagedFile_ = file;
    break;
  }
  return decodingAhead();
}

bool TextureCache::deferredReady() const {
  if (staged_) return false;
  return std::all_of(deferred_.begin(), deferred_.end(), [this](const std::string& file) {
    return loaded_.count(file) || missing_.count(file) || pending(file);
  });
}

void TextureCache::frameDrawn() {
  lastFrameDecoded_ = decodedInFrame_;
  decodedInFrame_ = false;
  ++frame_;
  decodedThisFrame_ = 0;
  if (screenChanged_) {
    screenChanged_ = false;
    releaseUnused(frame_ - 1);  // the frame just drawn, the new screen's first
  } else if (frame_ % 60 == 0) {
    releaseIdle();
  }
}

void TextureCache::releaseUnused(int64_t since) {
  bool released = false;
  for (auto it = loaded_.begin(); it != loaded_.end();) {
    const TextureInfo& info = it->second;
    size_t bytes = static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4;
    if (info.lastUsed < since && bytes >= kReleaseBytes) {
      if (info.texture) SDL_DestroyTexture(info.texture);
      it = loaded_.erase(it);
      released = true;
    } else {
      ++it;
    }
  }
#ifdef __GLIBC__
  // Freed pixels go back to the system rather than wait in the allocator's free lists; so do,
  // now and then, the blocks that drawing left free (SDL's temporaries for turned sprites).
  if (released || frame_ % 600 == 0) malloc_trim(0);
#else
  (void)released;
#endif
}

size_t TextureCache::heldBytes() const {
  size_t sum = 0;
  for (const auto& [name, info] : loaded_)
    sum += static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4;
  return sum;
}

}  // namespace engine

namespace engine {

SDL_Texture* TextureCache::renderTarget(int w, int h) {
  if (!renderer_ || w <= 0 || h <= 0) return nullptr;
  auto& target = targets_[{w, h}];
  if (!target) {
    target = SDL_CreateTexture(renderer_, withAlpha(nativeFormat_), SDL_TEXTUREACCESS_TARGET, w, h);
    if (target) SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
  }
  return target;
}

}  // namespace engine
