#!/usr/bin/env bash
# Builds the fuzz targets with the distribution's clang and libFuzzer and runs
# each over a copy of its corpus for a while (FUZZ_SECONDS, 10 by default).
# The test script runs it; `FUZZ_SECONDS=3600 scripts/fuzz.sh fuzz_loudness_cache`
# runs one target for an hour.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/fuzz"
seconds=${FUZZ_SECONDS:-10}
declare -A corpus=(
  [fuzz_side_files]=side-files [fuzz_settings_files]=settings-files [fuzz_play_logs]=play-logs
  [fuzz_loudness_cache]=loudness-cache [fuzz_control_requests]=control-requests [fuzz_alert_day_log]=alert-day-log [fuzz_subtitle_files]=subtitle-files)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${!corpus[@]}")
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPELLIOR_FUZZ=ON -DPELLIOR_SANITIZE=ON \
  -DPELLIOR_TESTS=OFF -DPELLIOR_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
  cp -r "$top/fuzz/corpus/${corpus[$target]}" "$work/$target"
  (cd "$work" && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=0 "$work/$target" 2>"$work/$target.log") || {
    tail -50 "$work/$target.log"; echo "fuzz: $target found a fault" >&2; exit 1; }
  echo "fuzz: $target clean for $seconds s ($(grep -c '' <(ls "$work/$target")) inputs in its corpus)"
done
