#!/usr/bin/env bash
# End to end: SIGTERM and SIGINT end the real app within a second with exit code 0, in a
# plain run, in the middle of a script at time scale 0, and with the lid open and the flame
# lit; what was stored just before (the gallery's slider) is there after, and the scene dump
# is written as at a normal end. Usage: signal_exit.sh LIGHTER OUTDIR
app=$1
out=$2
mkdir -p "$out"
source "$(dirname "$0")/common.sh"
value_in() { grep -A1 '"nameSlider": "gallerySlider"' "$1" | grep -o '"sliderValue": [0-9.]*' | grep -o '[0-9.]*$'; }

# Sends SIGNAL to the app and fails unless it exits 0 within a second.
stop_with() {
  local t0 rc=0 ms
  t0=$(date +%s%N)
  kill -"$1" "$pid"
  wait "$pid" || rc=$?
  ms=$((($(date +%s%N) - t0) / 1000000))
  echo "$1: exit code $rc after $ms ms"
  [ "$rc" = 0 ] || { echo "$1 did not end the app cleanly"; exit 1; }
  [ "$ms" -le 1000 ] || { echo "$1 took longer than a second"; exit 1; }
}

# The slider's stored value, read by a short second run on the same data folder.
stored_slider() {
  "$app" --data-dir "$data" --scene gallery --frames 3 --dump "$out/signal_reread.json" >"$out/signal_reread.log" 2>&1
  value_in "$out/signal_reread.json"
}

# A slider drag from 30 to about 80, played by a script, then whatever follows.
slider_script() {
  local t=0.5 x
  echo "at $t down 330 775"
  for x in 380 440 500 560 620 680 716; do
    t=$(awk -v t="$t" "BEGIN { printf \"%.2f\", t + 0.05 }")
    echo "at $t move $x 775"
  done
  echo "at 1.0 up"
}

# 1. Idle after a drag with the real mouse: SIGTERM.
start_app "$out/signal_idle.log" --scene gallery --dump "$out/signal_idle.json"
sleep 1
drag 0.03 330 775 440 775 560 775 680 775 716 775
sleep 0.5
stop_with TERM
[ -s "$out/signal_idle.json" ] || { echo "no scene dump after SIGTERM"; exit 1; }
moved=$(value_in "$out/signal_idle.json")
stored=$(stored_slider)
echo "dragged to $moved, stored $stored"
awk -v v="$moved" 'BEGIN { exit !(v >= 70 && v <= 90) }' || { echo "the drag did not move the slider"; exit 1; }
[ "$moved" = "$stored" ] || { echo "the value written before SIGTERM is not in the store"; exit 1; }

# 2. Mid-script with the world stopped (time scale 0): SIGINT. The script's last line lies
# far ahead, so only the signal ends the run.
rm -rf "$data"
unset data
{ slider_script; echo "at 1.2 timescale 0"; echo "at 600 key home"; } >"$out/signal_script.txt"
start_app "$out/signal_script.log" --scene gallery --script "$out/signal_script.txt"
sleep 2.5
stop_with INT
stored=$(stored_slider)
echo "stored after SIGINT mid-script: $stored"
awk -v v="$stored" 'BEGIN { exit !(v >= 70 && v <= 90) }' || { echo "the scripted value is not in the store"; exit 1; }

# 3. The lid open and the flame lit as the tour does it, then the torch on: SIGTERM.
tour=$(dirname "$0")/../../docs/scripts/tour.txt
{
  awk '$1 == "at" && $3 != "shot" && $2 <= 1.89' "$tour"
  echo "at 2.0 key t"
  echo "at 600 key home"
} >"$out/signal_lit.txt"
start_app "$out/signal_lit.log" --scene lighter --script "$out/signal_lit.txt" --dump "$out/signal_lit.json"
sleep 3
import -window "$wid" "$out/signal_lit.png"
stop_with TERM
grep -q '"openCover": 1.0' "$out/signal_lit.json" || { echo "the lid was not open"; exit 1; }
grep -q '"isOn": true' "$out/signal_lit.json" || { echo "the flame was not lit"; exit 1; }
echo "every signal ended the app cleanly"
