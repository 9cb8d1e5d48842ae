#!/usr/bin/env bash
# Every scene at a tall phone's and a landscape desktop's window shape (and the reference
# 540x960), headless: the main scene's start screen, chooser and lit lighter, and the first
# second of each other scene. Usage: docs/scripts/shapes.sh OUTDIR [LIGHTER]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$(realpath -m "${1:?usage: shapes.sh OUTDIR [LIGHTER]}")
app=$(realpath "${2:-build/release/lighter}")
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
for size in 1080x2400 1280x720 540x960; do
  dir="$work/$size"
  mkdir -p "$dir/data" "$dir/cache"
  (cd "$dir" && "$app" --data-dir data --cache-dir cache --lang en --size "$size" --no-links \
    --script "$root/docs/scripts/shapes_main.txt" >main.log 2>&1) || { cat "$dir/main.log" >&2; exit 1; }
  for shot in start chooser lighter; do cp "$dir/shots/$shot.png" "$out/${shot}_$size.png"; done
  for scene in lighter testcard lighter-demo gallery shop; do
    (cd "$dir" && "$app" --data-dir data --cache-dir cache --lang en --size "$size" --no-links --scene "$scene" \
      --frames 60 --screenshot "$out/${scene}_scene_$size.png" >"$scene.log" 2>&1) || { cat "$dir/$scene.log" >&2; exit 1; }
  done
done
echo "shapes: screenshots in $out"
