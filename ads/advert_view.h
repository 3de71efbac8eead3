#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/overlay.h"
#include "engine/pixel_image.h"

namespace engine {
class Engine;
}

namespace ads {

// A box in content coordinates (it may reach into the letterbox bands).
struct ContentBox {
  double left = 0, top = 0, width = 0, height = 0;
  bool contains(double x, double y) const {
    return x >= left && x <= left + width && y >= top && y <= top + height;
  }
};

// A loaded full-screen advert on the engine's overlay layer: a black sheet over the whole
// output with the advert image fitted inside it and a close control at the image's top right
// corner. It takes every touch while it is up: a tap on the close control (or the back
// action) closes it, a tap anywhere else opens its click-through address, if it has one.
class AdvertView : public engine::Overlay {
 public:
  // rgba: width * height * 4 bytes, rows from the top, bytes R, G, B, A.
  AdvertView(engine::Engine& eng, int width, int height, std::vector<std::uint8_t> rgba,
             std::string clickUrl, std::function<void()> onClose);
  ~AdvertView() override;
  AdvertView(const AdvertView&) = delete;
  AdvertView& operator=(const AdvertView&) = delete;

  // Puts the advert up above everything, or takes it down; both safe when repeated.
  void present();
  void takeDown();
  bool onScreen() const { return onScreen_; }
  const std::string& clickUrl() const { return clickUrl_; }

  // Where the image and the close control stand for the engine's current letterbox.
  ContentBox imageBox() const;
  ContentBox closeBox() const;
  // The area around the close control that takes its touches.
  ContentBox closeTouchBox() const;

  bool overlayActive() const override { return onScreen_; }
  void drawOverlay(engine::RenderContext& ctx) override;
  bool overlayTouch(const engine::TouchEvent& event) override;
  bool overlayBack() override;

 private:
  enum class Pressed { None, Advert, Close };
  void close();

  engine::Engine& eng_;
  engine::PixelImage image_;
  std::string clickUrl_;
  std::function<void()> onClose_;
  bool onScreen_ = false;
  Pressed pressed_ = Pressed::None;
};

}  // namespace ads
