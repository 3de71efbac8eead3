#!/usr/bin/env bash
# Installs a build into a temporary folder, at a prefix it was not configured for, and
# checks it as a desktop would see it: one menu entry and one AppStream metadata file, both
# passing their validators, every icon there at its size, and the installed program, started
# from there without --assets, playing a one-minute headless soak.
#   bash packaging/check_install.sh BUILD_DIR
# With --upgrade it installs the package OLD.deb into an empty dpkg root, upgrades it with
# NEW.deb and checks what the upgrade left in the same way.
#   bash packaging/check_install.sh --upgrade OLD.deb NEW.deb
set -euo pipefail
usage="usage: check_install.sh BUILD_DIR | --upgrade OLD.deb NEW.deb"
stage=$(mktemp -d "${TMPDIR:-/tmp}/quarrox-install-XXXXXX")
trap 'rm -rf "$stage"' EXIT
if [ "${1:-}" = --upgrade ]; then
  old=$(readlink -f "${2:?$usage}")
  new=$(readlink -f "${3:?$usage}")
  mkdir -p "$stage/var/lib/dpkg/info" "$stage/var/lib/dpkg/updates"
  touch "$stage/var/lib/dpkg/status"
  # The root holds no other package: the libraries the game needs are the machine's own.
  for deb in "$old" "$new"; do
    if ! dpkg --root="$stage" --force-depends --force-script-chrootless -i "$deb" \
      >"$stage/dpkg.log" 2>&1; then
      cat "$stage/dpkg.log" >&2
      exit 1
    fi
  done
  root="$stage/usr"
else
  build=${1:?$usage}
  prefix=/opt/quarrox-check
  DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
  root="$stage$prefix"
fi
# The component id, and the name the menu entry and the icons have kept from the first packages.
app=com.quarroxgames.quarroxlite
entry=games.quarrox.QuarroxLite

# One menu entry and one metadata file: an upgrade from a package whose metadata had
# another name must not leave the old one behind.
entries=$(find "$root/share/applications" "$root/share/metainfo" -type f | sort)
if [ "$entries" != "$(printf '%s\n%s' "$root/share/applications/$entry.desktop" \
  "$root/share/metainfo/$app.metainfo.xml")" ]; then
  echo "check_install: expected one menu entry and one metainfo file, found:" >&2
  echo "$entries" >&2
  exit 1
fi

# desktop-file-validate exits 0 on warnings: any output at all fails the check.
report=$(desktop-file-validate "$root/share/applications/$entry.desktop" 2>&1) || true
if [ -n "$report" ]; then
  echo "$report" >&2
  exit 1
fi
appstreamcli validate --no-net --strict \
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
