#!/usr/bin/env bash
# Builds the libraries the web version links against (SDL2, SDL2_image, SDL2_ttf, FreeType,
# Box2D, zlib, libpng, libsndfile, mpg123, lame, and libcurl for its address parser only) as
# static WebAssembly libraries, from Debian's own source packages, into a cache outside the tree.
# Prints the install prefix on its last line.
#
# The cache folder is named by a key made of the emcc version, this script, the changes made to
# SDL2 for the page (web/sdl2_*.patch) and the Debian version of every source package, so a new
# compiler, a changed recipe or a Debian update builds afresh. Sources come from a private apt sources list (deb-src lines for the archives
# the system already uses), handed to apt with -o: the system's own sources stay as they are.
#
#   QUARROX_WEB_CACHE   cache root (default ${XDG_CACHE_HOME:-$HOME/.cache}/quarrox-web)
#   QUARROX_WEB_JOBS    parallel jobs in all (default: number of cores), shared by the three
#                       library chains that build side by side
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${QUARROX_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quarrox-web}"
total_jobs="${QUARROX_WEB_JOBS:-$(nproc)}"
jobs=$(((total_jobs + 2) / 3))

fail() {
  echo "web deps: $*" >&2
  exit 1
}
command -v emcc >/dev/null || fail "emcc not found (install Debian's emscripten package)"
command -v dpkg-source >/dev/null || fail "dpkg-source not found (install dpkg-dev)"
[ -f /usr/share/misc/config.sub ] || fail "/usr/share/misc/config.sub missing (install autotools-dev)"

# emcc's JavaScript tools need the node modules Debian installs here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Source package, and the binary package whose archive version names the source version.
PACKAGES=(
  "libsdl2 libsdl2-dev"
  "libsdl2-image libsdl2-image-dev"
  "libsdl2-ttf libsdl2-ttf-dev"
  "freetype libfreetype-dev"
  "box2d libbox2d-dev"
  "zlib zlib1g-dev"
  "libpng1.6 libpng-dev"
  "libsndfile libsndfile1-dev"
  "mpg123 libmpg123-dev"
  "lame libmp3lame-dev"
  "curl libcurl4-openssl-dev"
)

# The source version of each binary package as the system's apt index knows it (one local look,
# no network), else as installed, else "unknown" (then the release's own version is fetched).
declare -A candidate
bins=()
for entry in "${PACKAGES[@]}"; do
  read -r src bin <<<"$entry"
  bins+=("$bin")
done
while read -r pkg version; do
  candidate[$pkg]="$version"
done < <(apt-cache show --no-all-versions "${bins[@]}" 2>/dev/null | awk '
  /^Package: / { p = $2 }
  /^Version: / { v = $2 }
  # "Source: name (version)" when the binary was rebuilt without a new source upload.
  /^Source: .*\(/ { s = $0; sub(/.*\(/, "", s); sub(/\).*/, "", s) }
  /^$/ { if (p != "") print p, (s != "" ? s : v); p = v = s = "" }
  END { if (p != "") print p, (s != "" ? s : v) }')
source_version() {
  local version="${candidate[$1]:-}"
  [ -n "$version" ] || version="$(dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || true)"
  echo "${version:-unknown}"
}

versions=""
for entry in "${PACKAGES[@]}"; do
  read -r src bin <<<"$entry"
  versions+="$src=$(source_version "$bin") "
done
sdl2_patches=("$here"/../web/sdl2_*.patch)
key="$( (emcc --version 2>/dev/null | sed -n 1p; cat "$0" "${sdl2_patches[@]}"; echo "$versions") | sha256sum | cut -c1-16)"
prefix="$cache_root/$key/prefix"
if [ -f "$cache_root/$key/complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache_root"
exec 9>"$cache_root/lock"
flock 9
if [ -f "$cache_root/$key/complete" ]; then
  echo "$prefix"
  exit 0
fi
echo "web deps: building into $cache_root/$key (versions: $versions)" >&2
work="$cache_root/$key/work"
logs="$cache_root/$key/logs"
mkdir -p "$work/src" "$prefix" "$logs"

# Sources and finished libraries of an interrupted run are kept and used again.
if [ ! -f "$work/fetched" ]; then
  rm -rf "$work/src" "$prefix"
  mkdir -p "$work/src" "$prefix"
  # A private apt configuration: deb-src lines for the main component of each archive the system
  # already fetches binaries from, with its own lists and cache.
  apt_dir="$work/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  signed=""
  [ -f "$keyring" ] && signed="[signed-by=$keyring] "
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(TARGET_OF)' |
    awk '$3 == "main" && $4 == "deb" { print $1, $2 }' | sort -u |
    while read -r uri release; do echo "deb-src ${signed}$uri $release main"; done >"$apt_dir/sources.list"
  [ -s "$apt_dir/sources.list" ] || fail "the system's apt sources name no main component"
  APT=(apt-get -q -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")
  "${APT[@]}" update >"$logs/apt-update.log" 2>&1 || fail "apt-get update of the source index failed (see $logs/apt-update.log)"

  # Each source at the archive's version when the archive serves it, else at the installed
  # version, else at the release's own version; what was built is written to versions.txt.
  fetch_source() { # SOURCE BINARY
    local src="$1" bin="$2" installed version
    installed="$(dpkg-query -W -f='${source:Version}' "$bin" 2>/dev/null || true)"
    version="$(source_version "$bin")"
    [ "$version" = unknown ] && version=""
    for want in ${version:+"$src=$version"} ${installed:+"$src=$installed"} "$src/$codename"; do
      if (cd "$work/src" && "${APT[@]}" source "$want") >>"$logs/apt-source.log" 2>&1; then
        return 0
      fi
    done
    return 1
  }
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  for entry in "${PACKAGES[@]}"; do
    read -r src bin <<<"$entry"
    fetch_source "$src" "$bin" || fail "apt-get source $src failed (see $logs/apt-source.log)"
  done
  (cd "$work/src" && ls -- *.dsc) >"$cache_root/$key/versions.txt"
  touch "$work/fetched"
fi

# The unpacked folder of a source package (apt-get source names it NAME-UPSTREAMVERSION).
src_dir() {
  local dir
  dir="$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1)"
  [ -n "$dir" ] || fail "source of $1 not unpacked"
  echo "$dir"
}

# The emscripten sysroot carries a config for its own SDL2 port, which downloads: ours comes first.
CMAKE_WASM=(-G Ninja "-DSDL2_DIR=$prefix/lib/cmake/SDL2" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  "-DCMAKE_INSTALL_PREFIX=$prefix" "-DCMAKE_PREFIX_PATH=$prefix" "-DCMAKE_FIND_ROOT_PATH=$prefix"
  -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)
ZLIB_ARGS=("-DZLIB_INCLUDE_DIR=$prefix/include" "-DZLIB_LIBRARY=$prefix/lib/libz.a")

cmake_build() { # NAME SOURCE-DIR CMAKE-ARGS...
  local name="$1" dir="$2"
  shift 2
  emcmake cmake -S "$dir" -B "$work/build-$name" "${CMAKE_WASM[@]}" "$@" &&
    cmake --build "$work/build-$name" -j "$jobs" &&
    cmake --install "$work/build-$name"
}

autotools_build() { # SOURCE-DIR CONFIGURE-ARGS...
  local dir="$1"
  shift
  # Their own config.sub predates emscripten as a system name.
  find "$dir" -name config.sub -exec cp /usr/share/misc/config.sub {} \;
  find "$dir" -name config.guess -exec cp /usr/share/misc/config.guess {} \;
  (cd "$dir" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --disable-shared --enable-static "$@" && emmake make -j "$jobs" && emmake make install)
}

build_zlib() {
  local dir
  dir="$(src_dir zlib)"
  (cd "$dir" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a &&
    emmake make install)
}
build_libpng() {
  cmake_build libpng "$(src_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON "${ZLIB_ARGS[@]}"
}
build_freetype() {
  cmake_build freetype "$(src_dir freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON "${ZLIB_ARGS[@]}"
}
build_box2d() {
  cmake_build box2d "$(src_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
}
# SDL2 with the page's changes (each patch once: a run interrupted after patching keeps its source).
build_sdl2() {
  local dir patch
  dir="$(src_dir libsdl2)"
  for patch in "${sdl2_patches[@]}"; do
    if ! patch -d "$dir" -p1 -R -s -f --dry-run <"$patch" >/dev/null 2>&1; then
      patch -d "$dir" -p1 -s -f <"$patch" || return 1
    fi
  done
  cmake_build sdl2 "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_sdl2_image() {
  cmake_build sdl2-image "$(src_dir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
}
build_sdl2_ttf() {
  cmake_build sdl2-ttf "$(src_dir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF "-DFREETYPE_INCLUDE_DIRS=$prefix/include/freetype2" \
    "-DFREETYPE_LIBRARY=$prefix/lib/libfreetype.a"
}
# Only its address parser is used (web addresses are checked by the same rule as on the
# desktop); the browser makes the requests, so no protocol but HTTP, no TLS and no resolver.
build_curl() {
  cmake_build curl "$(src_dir curl)" -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DHTTP_ONLY=ON \
    -DCURL_ENABLE_SSL=OFF -DCURL_ZLIB=OFF -DUSE_LIBIDN2=OFF -DCURL_USE_LIBPSL=OFF \
    -DCURL_USE_LIBSSH2=OFF -DENABLE_THREADED_RESOLVER=OFF -DENABLE_UNIX_SOCKETS=OFF \
    -DENABLE_MANUAL=OFF -DPICKY_COMPILER=OFF -DCURL_DISABLE_COOKIES=ON -DCURL_DISABLE_ALTSVC=ON \
    -DCURL_DISABLE_HSTS=ON -DCURL_DISABLE_NETRC=ON -DCURL_DISABLE_PROXY=ON -DCURL_DISABLE_DOH=ON
}
build_mpg123() {
  autotools_build "$(src_dir mpg123)" --disable-components --enable-libmpg123 --with-cpu=generic_fpu \
    --disable-modules
}
build_lame() {
  autotools_build "$(src_dir lame)" --disable-frontend --disable-gtktest --disable-decoder
}
build_libsndfile() {
  cmake_build libsndfile "$(src_dir libsndfile)" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=ON \
    -DINSTALL_MANPAGES=OFF "-DMPG123_INCLUDE_DIR=$prefix/include" "-DMPG123_LIBRARY=$prefix/lib/libmpg123.a" \
    "-DMP3LAME_INCLUDE_DIR=$prefix/include" "-DMP3LAME_LIBRARY=$prefix/lib/libmp3lame.a"
}

# Runs the named builds one after another, each logged to its own file.
chain() {
  local name
  for name in "$@"; do
    [ -f "$work/built-$name" ] && continue
    if ! "build_${name//-/_}" >"$logs/$name.log" 2>&1; then
      echo "web deps: building $name failed (see $logs/$name.log)" >&2
      return 1
    fi
    touch "$work/built-$name"
    echo "web deps: $name done" >&2
  done
}

# Three independent chains side by side; SDL2's configure alone takes about as long as the rest.
chain sdl2 &
sdl=$!
chain zlib libpng freetype box2d curl &
png=$!
chain mpg123 lame libsndfile &
snd=$!
ok=1
wait "$sdl" || ok=0
wait "$png" || ok=0
wait "$snd" || ok=0
[ "$ok" = 1 ] || fail "a library failed to build"
chain sdl2-image sdl2-ttf || fail "a library failed to build"

rm -rf "$work"
touch "$cache_root/$key/complete"
# Older keys are stale builds: drop them.
find "$cache_root" -mindepth 1 -maxdepth 1 -type d ! -name "$key" -exec rm -rf {} +
echo "$prefix"
