#!/usr/bin/env bash
# Screenshots of the gallery's widgets in their states, for docs/gallery: plays
# gallery_states.txt headless at 540x960 in English and in Russian on fresh data folders and
# lays the frames side by side, four to a sheet. Usage: docs/scripts/gallery_states.sh [LIGHTER]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
app=$(realpath "${1:-build/release/lighter}")
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for lang in en ru; do
  mkdir -p "$work/$lang/data"
  sed "s|SHOTS|$work/$lang|" docs/scripts/gallery_states.txt >"$work/$lang/script.txt"
  (cd "$work/$lang" && "$app" --scene gallery --lang "$lang" --size 540x960 --data-dir data \
    --script script.txt >log 2>&1) || { cat "$work/$lang/log" >&2; exit 1; }
done
en=$work/en ru=$work/ru
convert "$en/1a.png" "$en/1b.png" "$en/1c.png" "$en/1d.png" +append docs/gallery/states_1_hold_toggle_slider_coins.png
convert "$en/2a.png" "$en/2b.png" "$en/2c.png" "$en/2d.png" +append docs/gallery/states_2_toast_round_switches.png
convert "$en/3a.png" "$ru/1c.png" "$ru/2a.png" "$ru/3a.png" +append docs/gallery/states_3_pad_and_russian.png
echo "gallery_states: docs/gallery/states_{1,2,3}_*.png"
