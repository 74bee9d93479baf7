#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them; pass Google Benchmark flags through.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build="$top/build/bench"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLIOR_TESTS=OFF >/dev/null
cmake --build "$build" --target pellior_bench
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/pellior_bench" "$@"
