#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build="$top/build/test"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLIOR_SANITIZE=ON >/dev/null
cmake --build "$build"
cd "$build"
# Tests on the real player keep media time: one that a loaded machine made
# miss its moment runs once more before it counts as failed.
ctest --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@"
