/*
 * Builds the backend for the engine: the headless option is tested at run time and comes first,
 * while page or window is settled when the program is compiled.
 */
#include "engine/backend.h"

#include "engine/engine.h"
#include "engine/headless_backend.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/web_backend.h"
#else
#include "engine/window_backend.h"
#endif

namespace engine {

std::unique_ptr<Backend> makeBackend(BackendHost& host, const EngineOptions& options) {
  if (options.headless) return std::make_unique<HeadlessBackend>(host, options);
#ifdef __EMSCRIPTEN__
  return std::make_unique<WebBackend>(host, options);
#else
  return std::make_unique<WindowBackend>(host, options);
#endif
}

}  // namespace engine
