#!/usr/bin/env bash
# End to end: the real app in an X server, played with real X mouse input. A drag to the left
# over the lid opens it, a stroke down the flint wheel lights the flame; the app's scene dump,
# written as it exits, must say so. Usage: lighter_play.sh LIGHTER OUTDIR
app=$1
out=$2
mkdir -p "$out"
source "$(dirname "$0")/common.sh"
start_app "$out/lighter.log" --scene lighter --dump "$out/lighter_dump.json"
sleep 1

# Slowly left over the lid, holding at the end before the release.
drag 0.03 320 870 300 870 280 870 260 870 240 870 220 870 200 870 180 870 160 870 140 870 120 870 100 870 \
  80 870 60 870 40 870 40 870 40 870 40 870 40 870 40 870 40 870
sleep 1
# A quick stroke down the wheel.
drag 0.02 545 790 545 820 545 850 545 880 545 910 545 940 545 970 545 1000
sleep 1
import -window "$wid" "$out/lighter_lit.png"

stop_app
grep -q '"openCover": 1.0' "$out/lighter_dump.json" || { echo "the lid did not open"; exit 1; }
grep -q '"isOn": true' "$out/lighter_dump.json" || { echo "the flame did not light"; exit 1; }
echo "lid open and flame lit"
