#!/usr/bin/env bash
# Real input under Xvfb with "Blow it out" on: flick the lid open, strike the wheel, and let a
# capture file breathe softly into the microphone (SDL's disk driver); shots of the calm and
# the fluttering flame land in out/blow_feel/, and a strip of them in docs/feel/.
# Run: xvfb-run -a -s "-screen 0 1280x1024x24" docs/scripts/blow_feel.sh
set -u
cd "$(dirname "$0")/../.."
out=out/blow_feel; mkdir -p $out
. docs/scripts/play_lib.sh
rm -rf $out/*.png $out/data
app_bin=${LIGHTER:-build/release/lighter}
gen=${GEN_CAPTURE:-build/release/tools/gen_capture}
export SDL_RENDER_DRIVER=software
# The settings store from a first short run, then the switch on in it.
$app_bin --scene lighter --data-dir $out/data --frames 3 > $out/first.log 2>&1
sqlite3 $out/data/settings.db "INSERT OR REPLACE INTO settings(key, value) VALUES('BlowEnabled', 1)"
# From the moment the microphone opens: 2.5 s of a quiet room, then a soft 4 s breath.
$gen $out/mic.raw 16000 +room:-62 silence:2.5 breath:4:-33 silence:2
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$out/audio.raw SDL_DISKAUDIOFILEIN=$out/mic.raw
$app_bin --scene lighter --size 540x960 --data-dir $out/data > $out/app.log 2>&1 &
app=$!
attach
flick_open
sleep 0.8
strike
for _ in $(seq 50); do grep -q "breath: listening" $out/app.log && break; sleep 0.1; done
sleep 1.6; shot 1_calm
sleep 1.6; shot 2_breath
sleep 0.5; shot 3_breath
sleep 0.5; shot 4_breath
sleep 3.5; shot 5_after
kill $app; wait $app
grep -E "breath|microphone" $out/app.log
# The flame's part of each shot, side by side: calm, three moments of the breath, calm again.
convert $out/1_calm.png $out/2_breath.png $out/3_breath.png $out/4_breath.png $out/5_after.png \
  -crop 280x320+50+100 +repage +append -resize 50% docs/feel/blow_soft_breath_flutter.png
