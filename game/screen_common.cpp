/*
 * Wraps two engine calls for the screens: placing an image of a given size, and building an image
 * button from a ScreenButton description.
 */
#include "game/screen_common.h"

#include "engine/audio.h"
#include "engine/display_types.h"
#include "engine/image_button.h"
#include "game/game.h"

namespace game {

std::shared_ptr<engine::Image> placeImageRect(engine::Engine& eng, engine::Group& parent,
                                              const std::string& file, double w, double h, double x,
                                              double y) {
  auto image = eng.addImage(parent, file, w, h);
  // The call above takes only the size, so the position is set on the finished image.
  image->x = x;
  image->y = y;
  return image;
}

std::shared_ptr<engine::ImageButton> makeScreenButton(
    engine::Engine& eng, engine::Group& parent, const ScreenButton& button,
    std::function<void(const engine::ButtonEvent&)> handler) {
  // The handler is moved into the closure, so the button keeps its own copy for later events.
  return eng.addImageButton(
      parent, {.left = button.left,
               .top = button.top,
               .width = button.width,
               .height = button.height,
               .upImage = button.upImage,
               .downImage = button.downImage,
               .hitMargins = button.hitMargins,
               .id = button.id,
               .label = "",
               .onEvent = [handler = std::move(handler)](const engine::ButtonEvent& e) {
                 handler(e);
                 // The screens' handlers return nothing, so the wrapper supplies the result.
                 return true;
               }});
}

}  // namespace game
