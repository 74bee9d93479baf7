#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them; pass Google Benchmark flags through.
# They run headless (offscreen) unless QT_QPA_PLATFORM says otherwise, but for
# the on-air one, whose output window shows on an X server with MIT-SHM as on
# air: the display given in DISPLAY, else a virtual X server of its own
# (its results go to a --benchmark_out file of their own, "-onair" before the
# extension).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build="$top/build/bench"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLIOR_TESTS=OFF >/dev/null
cmake --build "$build" --target pellior_bench
bench="$build/bench/pellior_bench"

onAir=BM_OnAirCpuAgainstBareMpv
filter=.
flags=()
for arg in "$@"; do
  case "$arg" in
    --benchmark_filter=*) filter=${arg#--benchmark_filter=} ;;
    *) flags+=("$arg") ;;
  esac
done
# The benchmarks asked for, split into the on-air ones and the rest, each
# group run by its exact names.
mapfile -t chosen < <(QT_QPA_PLATFORM=offscreen "$bench" --benchmark_list_tests=true "--benchmark_filter=$filter")
onAirNames=()
otherNames=()
for name in "${chosen[@]}"; do
  [ -n "$name" ] || continue
  if [[ $name == "$onAir/"* ]]; then onAirNames+=("$name"); else otherNames+=("$name"); fi
done
exactly() { printf '^(%s)$' "$(printf '%s\n' "$@" | sed 's/[][\.*^$+?(){}|]/\\&/g' | paste -sd '|')"; }

if [ ${#otherNames[@]} -gt 0 ]; then
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bench" "--benchmark_filter=$(exactly "${otherNames[@]}")" \
    ${flags[@]+"${flags[@]}"}
fi
[ ${#onAirNames[@]} -gt 0 ] || exit 0
# A file the results go to is the on-air run's own, "-onair" before its extension.
onAirFlags=()
for flag in ${flags[@]+"${flags[@]}"}; do
  case "$flag" in
    --benchmark_out=*.*) out=${flag#--benchmark_out=}; onAirFlags+=("--benchmark_out=${out%.*}-onair.${out##*.}") ;;
    --benchmark_out=*) onAirFlags+=("$flag-onair") ;;
    *) onAirFlags+=("$flag") ;;
  esac
done
onAirRun=("$bench" "--benchmark_filter=$(exactly "${onAirNames[@]}")" ${onAirFlags[@]+"${onAirFlags[@]}"})
if [ -n "${QT_QPA_PLATFORM:-}" ]; then
  [ "$QT_QPA_PLATFORM" = xcb ] || echo "$onAir runs on QT_QPA_PLATFORM=$QT_QPA_PLATFORM as told: its figure is not that of the output on air, which needs X11 with MIT-SHM." >&2
  "${onAirRun[@]}"
elif [ -n "${DISPLAY:-}" ]; then
  QT_QPA_PLATFORM=xcb "${onAirRun[@]}"
elif command -v xvfb-run >/dev/null; then
  # Xvfb has MIT-SHM unless told otherwise.
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" "${onAirRun[@]}"
else
  echo "$onAir needs an X server with MIT-SHM, and there is none (no DISPLAY, no xvfb-run): it runs offscreen, and its figure is not that of the output on air." >&2
  QT_QPA_PLATFORM=offscreen "${onAirRun[@]}"
fi
