#!/usr/bin/env bash
# Installs a build into a temporary folder, at a prefix it was not configured for, and
# checks it as a desktop would see it: the menu entry and the AppStream metadata pass
# their validators, every icon is there at its size, and the installed program, started
# from there without --assets, plays a one-minute headless soak.
#   bash packaging/check_install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check_install.sh BUILD_DIR}
stage=$(mktemp -d "${TMPDIR:-/tmp}/quarrox-install-XXXXXX")
trap 'rm -rf "$stage"' EXIT
prefix=/opt/quarrox-check
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
root="$stage$prefix"
# The component id, and the name the menu entry and the icons have kept from the first packages.
app=games.quarrox.quarroxlite
entry=games.quarrox.QuarroxLite

# desktop-file-validate exits 0 on warnings: any output at all fails the check.
report=$(desktop-file-validate "$root/share/applications/$entry.desktop" 2>&1) || true
if [ -n "$report" ]; then
  echo "$report" >&2
  exit 1
fi
# Version 0.16 of the validator does not know the .games domain and says so as a hint.
appstreamcli validate --no-net --strict --override=cid-maybe-not-rdns=pedantic \
  "$root/share/metainfo/$app.metainfo.xml"

for size in 48 64 96 128 256 512; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/$entry.png"
  if ! file "$icon" | grep -q "PNG image data, $size x $size,"; then
    echo "check_install: $icon is not a $size x $size PNG" >&2
    exit 1
  fi
done

cd "$stage"
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$root/bin/quarrox" --headless --soak 1 --minutes 1
echo "check_install: installed tree passed"
