#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each over its seeds for a fixed time
# (FUZZ_SECONDS, 30 by default), all at once. A crash fails the run and leaves its input in
# build-fuzz/crashes/. Without clang this says so in one line and succeeds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
if ! command -v clang++-14 >/dev/null 2>&1 ||
  ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "== fuzz: skipped (clang-14 with libFuzzer is not installed)"
  exit 0
fi
echo "== fuzz build"
# The game target plays on the normal build's generated assets.
cmake --preset default >/dev/null
cmake --build --preset default --target assets -j "${FUZZ_JOBS:-8}" >/dev/null
export QUARROX_FUZZ_ASSETS="$PWD/build/assets"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_JOBS:-8}"
targets=(replay_script saved_record advert_answer advert_image game)
mkdir -p build-fuzz/crashes build-fuzz/logs
echo "== fuzz: ${#targets[@]} targets, ${seconds} s each"
pids=()
for t in "${targets[@]}"; do
  # New inputs go to the build tree's corpus; the seeds in fuzz/corpus are only read.
  mkdir -p "build-fuzz/corpus/$t"
  build-fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$t-" \
    "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"build-fuzz/logs/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/logs/$t.log" | grep -o '[0-9]*$' || true)
    echo "fuzz $t: ${runs:-?} executions, nothing found"
  else
    failed=1
    echo "fuzz $t: FAILED; log build-fuzz/logs/$t.log, reproducer:" \
      "$(ls -t build-fuzz/crashes/"$t"-* 2>/dev/null | head -1)"
    grep -E 'ERROR|fuzz check failed|SUMMARY' "build-fuzz/logs/$t.log" | head -5 || true
  fi
done
exit "$failed"
