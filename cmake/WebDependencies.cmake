# The libraries of the browser build, as the targets the desktop build finds on the system.
# They are static WebAssembly libraries built by scripts/web_deps.sh into QUARROX_WEB_PREFIX;
# nlohmann-json is header-only and copied there from the system.
set(QUARROX_WEB_PREFIX "" CACHE PATH "Install prefix of the browser build's libraries")
if(NOT EXISTS "${QUARROX_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QUARROX_WEB_PREFIX='${QUARROX_WEB_PREFIX}' holds no web libraries; build with scripts/web.sh")
endif()
set(_web_lib "${QUARROX_WEB_PREFIX}/lib")
set(_web_include "${QUARROX_WEB_PREFIX}/include")

function(quarrox_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "${_web_lib}/${lib}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${_web_include};${_web_include}/SDL2")
endfunction()

quarrox_web_library(SDL2::SDL2 libSDL2.a)
quarrox_web_library(SDL2_image::SDL2_image libSDL2_image.a libpng16.a libz.a)
quarrox_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a libfreetype.a libz.a)
quarrox_web_library(box2d::box2d libbox2d.a)
quarrox_web_library(PkgConfig::SNDFILE libsndfile.a libmpg123.a libmp3lame.a)
quarrox_web_library(PNG::PNG libpng16.a libz.a)
quarrox_web_library(nlohmann_json::nlohmann_json)
# One thread in the browser: nothing to link.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
