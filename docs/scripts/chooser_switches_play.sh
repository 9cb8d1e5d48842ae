#!/usr/bin/env bash
# Real input under Xvfb on the chooser's switches: from the start screen to the chooser, "Blow
# it out" on and "Burn time" off with the mouse, then "Light it": the lighter shows no counter.
# Screenshots land in out/chooser_play/, and the stored switches are printed at the end.
# Run: xvfb-run -a -s "-screen 0 1280x1024x24" docs/scripts/chooser_switches_play.sh
set -u
cd "$(dirname "$0")/../.."
out=out/chooser_play; rm -rf $out; mkdir -p $out/data
. docs/scripts/play_lib.sh
sqlite3 $out/data/settings.db "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value);
  INSERT INTO settings VALUES('policy_accept', 1);"
export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
build/release/lighter --test-mode --size 540x960 --data-dir $out/data > $out/app.log 2>&1 &
app=$!
attach 3
xdotool mousemove 270 675 click 1   # Play
sleep 1.2; shot 01_chooser
xdotool mousemove 85 681 click 1    # Blow it out: on
sleep 0.4
xdotool mousemove 454 681 click 1   # Burn time: off
sleep 0.6; shot 02_toggled
xdotool mousemove 270 785 click 1   # Light it
sleep 1.5; shot 03_lighter_no_counter
kill $app; wait $app
sqlite3 $out/data/settings.db "SELECT key, value FROM settings WHERE key LIKE '%Enabled'"
