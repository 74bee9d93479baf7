#!/usr/bin/env bash
# Lays what an installer leaves for a first start, never over the operator's
# own files: drive C mapped under the drives root ($PELLIOR_DRIVES), the data
# folder C:\Pellior3 with its first folders and the files of data/ (the
# skins: watching bar, news bands, the bar preview's checkerboard), and in
# the program folder (the one argument) drive.ini naming drive C and the
# first category folders of the media library.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program="$1"
drives="${PELLIOR_DRIVES:-$HOME/.local/share/pellior/drives}"
mkdir -p "$drives/C/Pellior3"/{Movies,Songs,Fillers,ads} "$program"
cp -rn "$top/data/." "$drives/C/Pellior3/"
if [ ! -e "$program/drive.ini" ]; then
    printf '[General]\r\nNetworkDrivename=C\r\n' >"$program/drive.ini"
fi
if [ ! -e "$program/pelr.ini" ]; then
    printf '[General]\r\nVideoPath1=C:\\Pellior3\\Movies\r\ncatName1=Movies\r\nVideoPath2=C:\\Pellior3\\Songs\r\ncatName2=Songs\r\nVideoPath3=C:\\Pellior3\\Fillers\r\ncatName3=Fillers\r\nAdPath=C:\\Pellior3\\ads\r\n' >"$program/pelr.ini"
fi
