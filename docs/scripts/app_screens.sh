#!/usr/bin/env bash
# Screenshots of every screen of the app in English and Russian, for the docs: plays
# app_screens_first.txt on a fresh data folder, then app_screens_second.txt on the same one
# (the rate-us dialog shows from the second launch on), headless at 540x960 with the release
# build, and leaves docs/app/<screen>_<lang>.png. Scripted runs step 1/60 s a frame, so the
# pictures are the same every time. Usage: docs/scripts/app_screens.sh [LIGHTER]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
app=${1:-build/release/lighter}
if [ $# -eq 0 ]; then
  cmake --preset release >/dev/null
  cmake --build build/release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-6}" --target lighter >/dev/null
fi
app=$(realpath "$app")
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
screens="policy splash start info chooser offer lighter rate_us"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p docs/app
for lang in en ru; do
  dir="$work/$lang"
  mkdir -p "$dir/data" "$dir/cache"
  for part in first second; do
    if ! (cd "$dir" && "$app" --data-dir data --cache-dir cache --lang "$lang" --size 540x960 \
      --script "$root/docs/scripts/app_screens_$part.txt" >"$part.log" 2>&1); then
      cat "$dir/$part.log" >&2
      echo "app_screens: the $part run in '$lang' failed" >&2
      exit 1
    fi
  done
  for screen in $screens; do
    [ -f "$dir/shots/$screen.png" ] || { echo "app_screens: no $screen shot in '$lang'" >&2; exit 1; }
    cp "$dir/shots/$screen.png" "docs/app/${screen}_$lang.png"
  done
done
echo "app_screens: $(echo "$screens" | wc -w) screens in en and ru in docs/app/"
