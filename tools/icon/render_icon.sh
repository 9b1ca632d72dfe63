#!/bin/sh
# Remakes the desktop icon, packaging/linux/icons/<size>.png: the game photographs one of its own
# ships (the "ShipIcon" scene, offscreen GL) at 512 x 512, and FFmpeg scales that picture down to
# the sizes desktops ask for.
#
#   tools/icon/render_icon.sh [BINARY]   (default: build/quorvel)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
binary=${1:-"$root/build/quorvel"}
frame=10
icons="$root/packaging/linux/icons"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
printf '{"display": {"width": 512, "height": 512, "antiAliasing": true}}\n' > "$work/settings.json"
"$binary" --offscreen --scene ShipIcon --data-dir "$work/data" --settings "$work/settings.json" \
  --fixed-dt 0.02 --frames $((frame + 1)) --seed 1 --pref-int SelectedShipIndex=0 --pref-int SelectedColorIndex=1 \
  --screenshot "$work/shots" --screenshot-frames $frame > "$work/log.txt" 2>&1 || { cat "$work/log.txt"; exit 1; }

mkdir -p "$icons"
cp "$work/shots/frame_$frame.png" "$icons/512.png"
for size in 256 128 64 48 32 24 16; do
  ffmpeg -loglevel error -y -i "$work/shots/frame_$frame.png" -vf "scale=$size:$size:flags=lanczos" "$icons/$size.png"
done
ls -l "$icons"
