#!/usr/bin/env bash
# Real input under Xvfb for the burn counter: a data folder that has burned 1:23:00 in all, 9:55
# of it since the last refill; flick the lid open, strike, let it burn past ten minutes since
# the refill (the fuel runs low), turn the torch on and off, tap the counter to refill, burn on.
# Screenshots land in out/burn_play/.
# Run: xvfb-run -a -s "-screen 0 1280x1024x24" docs/scripts/burn_play.sh
set -u
cd "$(dirname "$0")/../.."
out=out/burn_play; mkdir -p $out
. docs/scripts/play_lib.sh
rm -rf $out/*.png $out/data; mkdir -p $out/data
sqlite3 $out/data/settings.db "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value);
  INSERT INTO settings VALUES('BurnTimeTotal', 4980), ('BurnTimeSinceRefill', 595), ('lidHintDone', 1);"
export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
build/release/lighter --scene lighter --size 540x960 --data-dir $out/data "$@" > $out/app.log 2>&1 &
app=$!
attach
shot 01_closed
flick_open
sleep 0.6
strike
sleep 2.2; shot 02_lit
sleep 7; shot 03_fuel_low
xdotool key t; sleep 0.5; shot 04_fuel_low_torch
xdotool key t; sleep 0.5
# the counter, grown to hold the fuel mark: canvas (540, 137) is window (270, 68)
xdotool mousemove 270 68 click 1
sleep 0.3; shot 05_refilled
sleep 3; shot 06_refilled_later
kill $app; wait $app
sqlite3 $out/data/settings.db "SELECT key, value FROM settings WHERE key LIKE 'BurnTime%'" > $out/stored.txt
