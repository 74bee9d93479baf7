#!/usr/bin/env bash
# Makes the stand-in skins that data/skins ships (run once; the files are
# committed): the bar preview's checkerboard, the four news bands, 1920 x
# 60 vertical gradients, light at the top, in blue, red, green and grey, and
# the watching bar's movie videobar/YouAre390-Pink.swf, an empty Flash 6
# movie of 390 x 130 (the header's frame rectangle, one frame, its end tag).
set -euo pipefail
skins=$(cd "$(dirname "$0")/.." && pwd)/data/skins
ffmpeg -v error -y -f lavfi -i color=c=white:s=720x576 \
    -vf "format=gray,geq=lum='if(mod(floor(X/24)+floor(Y/24)\,2)\,192\,255)'" \
    -frames:v 1 -q:v 3 "$skins/checks.jpg"
n=1
for colour in 20:60:160 170:20:30 20:110:50 60:60:70; do
    IFS=: read -r r g b <<<"$colour"
    ffmpeg -v error -y -f lavfi -i color=c=black:s=1920x60 \
        -vf "format=gbrp,geq=r='min(255\,$r+(60-Y)*2)':g='min(255\,$g+(60-Y)*2)':b='min(255\,$b+(60-Y)*2)'" \
        -frames:v 1 -pix_fmt bgr24 "$skins/newsbar$n.bmp"
    n=$((n + 1))
done
mkdir -p "$skins/videobar"
printf 'FWS\x06\x18\x00\x00\x00\x70\x00\x0f\x3c\x00\x00\x25\x80\x00\x19\x01\x00\x40\x00\x00\x00' \
    >"$skins/videobar/YouAre390-Pink.swf"
