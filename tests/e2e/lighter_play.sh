#!/usr/bin/env bash
# End to end: the real app in an X server, played with real X mouse input. A drag to the left
# over the lid opens it, a stroke down the flint wheel lights the flame; the app's scene dump,
# written as it exits, must say so. Usage: lighter_play.sh LIGHTER OUTDIR
app=$1
out=$2
mkdir -p "$out"
source "$(dirname "$0")/common.sh"
start_app "$out/lighter.log" --dump "$out/lighter_dump.json"
sleep 1

xdotool mousemove --window "$wid" "$(px 320)" "$(py 870)" mousedown 1
for x in 300 280 260 240 220 200 180 160 140 120 100 80 60 40; do
  xdotool mousemove --window "$wid" "$(px $x)" "$(py 870)"
  sleep 0.03
done
sleep 0.2
xdotool mouseup 1
sleep 1

xdotool mousemove --window "$wid" "$(px 545)" "$(py 790)" mousedown 1
for y in 820 850 880 910 940 970 1000; do
  xdotool mousemove --window "$wid" "$(px 545)" "$(py $y)"
  sleep 0.02
done
xdotool mouseup 1
sleep 1
import -window "$wid" "$out/lighter_lit.png"

kill -TERM "$pid"
wait "$pid" || true
grep -q '"openCover": 1.0' "$out/lighter_dump.json" || { echo "the lid did not open"; exit 1; }
grep -q '"isOn": true' "$out/lighter_dump.json" || { echo "the flame did not light"; exit 1; }
echo "lid open and flame lit"
