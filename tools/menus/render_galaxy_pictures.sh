#!/bin/sh
# Remakes the level selection's carousel pictures, assets/sprites/galaxy{0,1,2}.png: the game
# itself photographs each of its three galaxies (the "GalaxyPortrait" scene, offscreen GL) with a
# level's track in front of the galaxy's own sky and surroundings.
#
#   tools/menus/render_galaxy_pictures.sh [BINARY]   (default: build/quorvel)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
binary=${1:-"$root/build/quorvel"}
level=$(sed -n 's/^PORTRAIT_LEVEL = \([0-9]*\)$/\1/p' "$here/generate_galaxy_portrait_scene.py")
frame=30

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# A landscape picture, as the carousel shows it.
printf '{"display": {"width": 900, "height": 560}}\n' > "$work/settings.json"

mkdir -p "$root/assets/sprites"
for galaxy in 0 1 2; do
  "$binary" --offscreen --scene GalaxyPortrait --data-dir "$work/data$galaxy" --settings "$work/settings.json" \
    --fixed-dt 0.02 --frames $((frame + 1)) --seed 1 \
    --pref-int SelectedGalaxyIndex=$galaxy --pref-int SelectedLevelIndex="$level" \
    --screenshot "$work/shots$galaxy" --screenshot-frames $frame > "$work/log$galaxy.txt" 2>&1 ||
    { cat "$work/log$galaxy.txt"; exit 1; }
  cp "$work/shots$galaxy/frame_$frame.png" "$root/assets/sprites/galaxy$galaxy.png"
done
ls -l "$root"/assets/sprites/galaxy*.png
