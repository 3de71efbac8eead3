# The browser build: its libraries, as the targets the desktop build finds on the system, and
# its compiler settings. The libraries are static WebAssembly builds made by scripts/web_deps.sh
# into QUARROX_WEB_PREFIX.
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
# Its address parser only: the browser makes the requests.
quarrox_web_library(CURL::libcurl libcurl.a)
# Header-only: the system's headers, copied on their own so that no other host header is seen.
find_path(QUARROX_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${QUARROX_JSON_INCLUDE}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/web-include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/web-include)
# One thread in the browser: nothing to link.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The code relies on exceptions (a damaged saved record is caught as a parse error).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
