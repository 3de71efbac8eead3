#!/usr/bin/env bash
# Plays the long replays in tests/app/replays headless and prints the sha256 of each trace.
# Two builds that behave alike print the same lines, so a change meant to keep every
# behaviour can be checked by running this on both and comparing.
#
#   bash scripts/compare_traces.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR defaults to build/ (the default preset); the traces are kept in OUT_DIR
# (a fresh temporary folder by default) for a closer look when two hashes differ.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$(mktemp -d "${TMPDIR:-/tmp}/quarrox-traces.XXXXXX")}
mkdir -p "$out"
program="$build/quarrox"
if [[ ! -x "$program" ]]; then
  echo "compare_traces: no program at $program (build it first)" >&2
  exit 1
fi
status=0
for script in tests/app/replays/*.json; do
  name=$(basename "$script" .json)
  trace="$out/$name.jsonl"
  # Each run gets a data folder of its own, so no saved record leaks from one into another.
  data=$(mktemp -d "${TMPDIR:-/tmp}/quarrox-data.XXXXXX")
  if ! "$program" --headless --replay "$script" --trace "$trace" --data-dir "$data" \
      >"$out/$name.log" 2>&1; then
    echo "compare_traces: $name failed (see $out/$name.log)" >&2
    status=1
  fi
  rm -rf "$data"
  echo "$(sha256sum <"$trace" | cut -d' ' -f1)  $name"
done
echo "traces in $out" >&2
exit $status
