#!/bin/sh
# Remakes assets/video/splash.mp4: builds our frame painter, pipes its raw frames into
# Debian's ffmpeg and encodes them as H.264 (yuv420p, +faststart so the length sits at the
# front of the file). Same inputs, same bytes: one encoder thread, no dates in the file.
#
#   tools/make_splash/make_splash.sh [OUT.mp4]   (default: assets/video/splash.mp4)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-"$root/assets/video/splash.mp4"}
width=540
height=960
fps=30
seconds=3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -o "$work/splash_frames" "$here/splash_frames.cpp"

mkdir -p "$(dirname "$out")"
"$work/splash_frames" "$width" "$height" "$fps" "$seconds" |
  ffmpeg -hide_banner -loglevel error -y \
    -f rawvideo -pix_fmt rgb24 -s "${width}x${height}" -r "$fps" -i - \
    -c:v libx264 -preset veryslow -crf 26 -tune animation -pix_fmt yuv420p \
    -profile:v high -threads 1 -g "$fps" \
    -map_metadata -1 -fflags +bitexact -flags:v +bitexact -movflags +faststart -an \
    "$work/splash.mp4"
mv "$work/splash.mp4" "$out"

ls -l "$out"
