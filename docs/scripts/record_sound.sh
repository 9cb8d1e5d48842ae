#!/usr/bin/env bash
# Records the lighter's sound mix through SDL's disk audio driver while a script plays it,
# headless, and leaves a WAV and its spectrogram. The mixer closes after 2 s of silence and
# the disk driver starts its file afresh each time it opens, so the driver writes into a pipe
# that is read into one file. The raw samples' format is the one the app logs on opening
# ("sound through the disk driver: 44100 Hz, 2 channels, signed 16 bit little-endian").
# A fresh data folder, so the sound switch is on whatever this machine saved.
# Usage: [LIGHTER=build/release/lighter] docs/scripts/record_sound.sh SCRIPT OUT.wav [SPECTROGRAM.png [TITLE]]
set -euo pipefail
script=$1 wav=$2 png=${3:-} title=${4:-$(basename "$wav" .wav)}
app=${LIGHTER:-build/release/lighter}
command -v sox >/dev/null || { echo "record_sound: needs sox" >&2; exit 1; }

work=$(mktemp -d)
reader=
cleanup() {
  [ -n "$reader" ] && kill "$reader" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkfifo "$work/pipe"
: >"$work/raw"
(while [ -p "$work/pipe" ]; do cat "$work/pipe" >>"$work/raw"; done) &
reader=$!
mkdir -p "$work/data" "$work/cache"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/pipe" \
  "$app" --scene lighter --data-dir "$work/data" --cache-dir "$work/cache" --script "$script" >"$work/log" 2>&1 ||
  { cat "$work/log" >&2; exit 1; }
rm -f "$work/pipe"
kill "$reader" 2>/dev/null || true
wait "$reader" 2>/dev/null || true
reader=

spec=$(grep -o 'sound through the disk driver: .*' "$work/log" | head -1 || true)
if [ -z "$spec" ]; then
  grep -q 'sound through the disk driver' "$work/log" || { echo "record_sound: no disk driver" >&2; cat "$work/log" >&2; exit 1; }
  # Builds before the format was logged open what SdlAudioDevice asks for.
  spec="sound through the disk driver: 44100 Hz, 2 channels, signed 16 bit little-endian (assumed)"
fi
read -r rate channels encoding bits <<<"$(sed -E 's/.*: ([0-9]+) Hz, ([0-9]+) channels, ([a-z]+) ([0-9]+) bit.*/\1 \2 \3 \4/' <<<"$spec")"
endian=-L
[[ $spec == *big-endian* ]] && endian=-B
mkdir -p "$(dirname "$wav")"
sox -t raw -r "$rate" -e "$encoding" -b "$bits" -c "$channels" $endian "$work/raw" "$wav"
echo "$wav: $spec"
sox "$wav" -n stat 2>&1 | grep -E 'Length|Maximum amplitude|Minimum amplitude|RMS +amplitude'
if [ -n "$png" ]; then
  mkdir -p "$(dirname "$png")"
  sox "$wav" -n remix 1 spectrogram -x 1400 -y 513 -t "$title" -o "$png"
fi
