#!/usr/bin/env bash
# Real input under Xvfb: flick the lid open, strike the wheel, burn, tilt with the arrow keys,
# flick it shut; screenshots and the disk-driver recording land in out/feel_play/.
# Run: xvfb-run -a -s "-screen 0 1280x1024x24" docs/scripts/feel_play.sh
set -u
cd "$(dirname "$0")/../.."
out=out/feel_play; mkdir -p $out
. docs/scripts/play_lib.sh
rm -rf $out/*.png $out/audio.raw $out/data  # a first run, so the lid hint shows
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$out/audio.raw SDL_RENDER_DRIVER=software
build/release/lighter --scene lighter --size 540x960 --data-dir $out/data > $out/app.log 2>&1 &
app=$!
attach
shot 01_closed_hint
flick_open
sleep 0.6; shot 02_flicked_open
strike down
sleep 0.02; shot 03_sparks
release
sleep 1.2; shot 04_lit
sleep 2.5; shot 05_lit_later
# tilt with the arrow keys
xdotool keydown Right; sleep 0.4; xdotool keyup Right; sleep 0.5; shot 06_tilt_right
xdotool key Home; sleep 0.12; shot 07_sway_back; sleep 1.0
# flick the open lid closed (drag right over the open lid)
xdotool mousemove 400 420 mousedown 1
for x in 430 460 490 520 535; do sleep 0.016; xdotool mousemove $x 420; done
xdotool mouseup 1
sleep 0.25; shot 08_closing_smoke
sleep 0.6; shot 09_closed
sleep 1
kill $app; wait $app
sox -t raw -r 44100 -e signed -b 16 -c 2 $out/audio.raw $out/play.wav
sox $out/play.wav -n remix 1 spectrogram -x 1000 -o $out/spectrogram.png -t "flick open, strike, burn, tilt, flick shut"
