#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. A first start
# finds what an installer would leave: drive C mapped, the data folder
# C:\Pellior3 and drive.ini naming drive C in the program folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLIOR_TESTS=OFF -DPELLIOR_BENCH=OFF >/dev/null
cmake --build "$build" --target pellior

drives="${PELLIOR_DRIVES:-$HOME/.local/share/pellior/drives}"
program="${PELLIOR_PROGRAM_DIR:-$build/src/app}"
mkdir -p "$drives/C/Pellior3"/{Movies,Songs,Fillers,ads}
# The files an installer lays into a new data folder (the watching bar's
# skin), never over the operator's own.
cp -rn "$top/data/." "$drives/C/Pellior3/"
if [ ! -e "$program/drive.ini" ]; then
    printf '[General]\r\nNetworkDrivename=C\r\n' >"$program/drive.ini"
fi
# First category folders of the media library, as an installer would set them.
if [ ! -e "$program/pelr.ini" ]; then
    printf '[General]\r\nVideoPath1=C:\\Pellior3\\Movies\r\ncatName1=Movies\r\nVideoPath2=C:\\Pellior3\\Songs\r\ncatName2=Songs\r\nVideoPath3=C:\\Pellior3\\Fillers\r\ncatName3=Fillers\r\nAdPath=C:\\Pellior3\\ads\r\n' >"$program/pelr.ini"
fi
exec "$build/src/app/pellior" "$@"
