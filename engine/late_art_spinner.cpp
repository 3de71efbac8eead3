/*
 * Draws one frame of a looping sprite sheet in the middle of the content area when art asked for
 * in this frame is still on its way. The constructor registers the overlay and the destructor
 * removes it, so the engine must outlive it. The animation keeps no position of its own: the app
 * clock picks the frame.
 */
#include "engine/late_art_spinner.h"

#include <algorithm>

#include "engine/display_object.h"
#include "engine/engine.h"
#include "engine/letterbox.h"
#include "engine/render_context.h"
#include "engine/texture_cache.h"

namespace engine {

LateArtSpinner::LateArtSpinner(Engine& engine, Sheet sheet)
    : engine_(engine), sheet_(std::move(sheet)) {
  engine_.addOverlay(this);
}

LateArtSpinner::~LateArtSpinner() { engine_.removeOverlay(this); }

void LateArtSpinner::drawOverlay(RenderContext& ctx) {
  // Overlays are drawn after the whole display tree, so this frame's asks are all in.
  shown_ = ctx.textures().takeLateWanted();
  if (!shown_ || sheet_.frameWidth <= 0 || sheet_.frameHeight <= 0) return;
  const TextureInfo* info = ctx.textures().get(sheet_.file, ctx.letterbox().useHiRes());
  if (!info) return;
  // The sheet's frame size is in content units; density turns it into pixels of the texture that
  // was loaded.
  const int d = info->density, fw = sheet_.frameWidth * d, fh = sheet_.frameHeight * d;
  const int cols = std::max(1, info->width / fw);
  const int frames = std::max(1, sheet_.frames);
  const auto loopUs = static_cast<Micros>(std::max(1, sheet_.loopMs)) * 1000;
  // Multiplying before dividing keeps the fraction: 300 ms into a 1000 ms loop of 8 frames gives
  // 2400000 / 1000000, frame 2. The remainder is below loopUs, so the result stays below the frame
  // count.
  const int f = static_cast<int>(engine_.appNowUs() % loopUs * frames / loopUs);
  const int src[4] = {(f % cols) * fw, (f / cols) * fh, fw, fh};
  const double w = sheet_.frameWidth, h = sheet_.frameHeight;
  const Transform at =
      Transform::make(engine_.contentWidth() / 2, engine_.contentHeight() / 2, 0, 1, 1);
  ctx.drawTexture(info->texture, src, -w / 2, -h / 2, w, h, at, 1.0, Color{}, BlendMode::Normal,
                  info->opaque);
}

}  // namespace engine
