#!/usr/bin/env bash
# Installs the Debian packages in packages.txt that are missing; does nothing when all are there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t packages < <(grep -v '^#' "$here/packages.txt" | grep -v '^$')
# The output's sound goes through the desktop's sound server: PulseAudio, unless
# PipeWire's PulseAudio interface is there already (the two would take the same socket).
dpkg-query -W -f='${Status}' pipewire-pulse 2>/dev/null | grep -q 'install ok installed' || packages+=(pulseaudio)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Another package manager at work (an unattended upgrade, say) holds the lock:
# wait for it rather than fail. The timeout covers dpkg's lock; the package
# lists have a lock of their own, so the update is tried again for a while.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
for attempt in $(seq 1 40); do
  $sudo apt-get "${wait_for_lock[@]}" update && break
  [ "$attempt" -lt 40 ] || exit 1
  echo "apt-get update failed; trying again in 15 s" >&2
  sleep 15
done
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_for_lock[@]}" install -y --no-install-recommends "${missing[@]}"
