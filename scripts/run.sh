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
# The output needs a sound server. A session without one (root on a server, a
# bare console) gets PulseAudio here, after the build, so that its idle exit
# cannot end it before the program connects; the program then holds it.
if command -v pulseaudio >/dev/null && ! pulseaudio --check 2>/dev/null; then
  pulseaudio --start >/dev/null 2>&1 || echo "no sound server could be started: the output plays silent" >&2
fi
exec "$build/src/app/pellior" "$@"
