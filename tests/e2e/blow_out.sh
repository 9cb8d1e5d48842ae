#!/usr/bin/env bash
# End to end: "Blow it out" switched on in the settings store, the lighter lit with real X
# mouse input, and a capture file played into the microphone through SDL's disk driver. Room
# noise and then a strong breath must put the flame out; speech, claps, taps and music must not.
# Usage: blow_out.sh LIGHTER GEN_CAPTURE OUTDIR
app=$1
gen=$2
out=$3
mkdir -p "$out"
source "$(dirname "$0")/common.sh"

data=$(mktemp -d)
# A first short run makes the settings store; the switch is then set in it as the chooser would.
"$app" --data-dir "$data" --scene lighter --frames 3 >"$out/blow_first.log" 2>&1
sqlite3 "$data/settings.db" "INSERT OR REPLACE INTO settings(key, value) VALUES('BlowEnabled', 1)"

# The microphone's file starts when it opens, that is once the flame is lit.
"$gen" "$out/mic_blow.raw" 16000 +room:-60 silence:1.5 breath:0.9:-12 silence:3
"$gen" "$out/mic_talk.raw" 16000 +room:-58 silence:1 speech:4:-18 clap:-6 silence:0.25 clap:-6 silence:0.25 \
  clap:-6 silence:0.4 tap:-8 silence:0.2 tap:-8 silence:0.3 music:2.5:-16 speech:2:-12 silence:0.5

wait_for() {  # wait_for LOG TEXT SECONDS
  local i
  for ((i = 0; i < $3 * 10; i++)); do
    grep -q "$2" "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Opens the lid and strikes until the flame is lit (the microphone opens): at most three strokes.
light() {
  drag 0.03 320 870 280 870 240 870 200 870 160 870 120 870 80 870 40 870 40 870 40 870
  sleep 0.8
  for _ in 1 2 3; do
    drag 0.02 545 790 545 820 545 850 545 880 545 910 545 940 545 970 545 1000
    wait_for "$1" "breath: listening" 2 && return 0
  done
  echo "the flame did not light, or the microphone did not open"
  return 1
}

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/blow_sound.raw"

SDL_DISKAUDIOFILEIN="$out/mic_blow.raw" start_app "$out/blow.log" --scene lighter --dump "$out/blow_dump.json"
sleep 1
light "$out/blow.log"
wait_for "$out/blow.log" "breath: a strong breath blows the flame out" 8 || { echo "the breath did not put it out"; exit 1; }
wait_for "$out/blow.log" "microphone is closed: the flame went out" 2 || { echo "the microphone stayed open"; exit 1; }
sleep 0.5
import -window "$wid" "$out/blow_out.png"
stop_app
grep -q '"isOn": false' "$out/blow_dump.json" || { echo "the dump shows the flame burning"; exit 1; }
echo "a strong breath put the flame out"

SDL_DISKAUDIOFILEIN="$out/mic_talk.raw" start_app "$out/talk.log" --scene lighter --dump "$out/talk_dump.json"
sleep 1
light "$out/talk.log"
sleep 12  # the whole file and a little more
import -window "$wid" "$out/talk_lit.png"
stop_app
if grep -q "blows the flame out" "$out/talk.log"; then
  echo "speech, claps, taps or music put the flame out"
  exit 1
fi
grep -q '"isOn": true' "$out/talk_dump.json" || { echo "the flame went out without a breath"; exit 1; }
# Listening all along: the microphone closed only as the app was stopped.
awk '/stopping on SIGTERM/ { stopping = 1 } /microphone is closed/ && !stopping { early = 1 } END { exit early }' \
  "$out/talk.log" || { echo "the microphone closed before the end"; exit 1; }
echo "speech, claps, taps and music left the flame burning"
