#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/install-tools.sh"
build="$top/build/test"
# CI keeps the build free of warnings: there a warning fails it.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLIOR_SANITIZE=ON -DPELLIOR_WERROR=$werror >/dev/null
cmake --build "$build"
# Every header compiles on its own.
cmake --build "$build" --target headers_alone
# The fuzz targets build with the distribution's clang and run clean a while.
"$top/scripts/fuzz.sh"
# npm's SCTE-35 parser, which the HLS tests decode the program's cues with.
[ -e "$build/node/node_modules/scte35" ] || npm install --prefix "$build/node" --no-audit --no-fund scte35@0.2.4 >/dev/null || true
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
