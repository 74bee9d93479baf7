#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. A first start
# finds what an installer would leave (scripts/lay-data-folder.sh): drive C
# mapped, the data folder C:\Pellior3 with its skins, and drive.ini naming
# drive C in the program folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLIOR_TESTS=OFF -DPELLIOR_BENCH=OFF >/dev/null
cmake --build "$build" --target pellior
"$top/scripts/lay-data-folder.sh" "${PELLIOR_PROGRAM_DIR:-$build/src/app}"
exec "$build/src/app/pellior" "$@"
