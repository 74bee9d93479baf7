#!/usr/bin/env bash
# Installs the Debian packages in packages.txt that are missing; does nothing when all are there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t packages < <(grep -v '^#' "$here/packages.txt" | grep -v '^$')
# A name counts as there when a package of that name is installed or an installed
# package provides it, as apt-get resolves a virtual package.
declare -A installed=()
while read -r status names; do
  [ "$status" = ii ] || continue
  for name in ${names//,/ }; do
    case "$name" in "("*|*")"|=*|"<"*|">"*) ;; *) installed[$name]=1 ;; esac
  done
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Provides}\n' 2>/dev/null)
# The output's sound goes through the desktop's sound server: PulseAudio, unless
# PipeWire's PulseAudio interface is there already (the two would take the same socket).
[ -n "${installed[pipewire-pulse]:-}" ] || packages+=(pulseaudio)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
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
