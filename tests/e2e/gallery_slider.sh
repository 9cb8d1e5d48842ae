#!/usr/bin/env bash
# End to end: the gallery's slider dragged with real X mouse input, the app stopped and started
# again on the same data folder; the second run's scene dump must show the dragged value.
# Usage: gallery_slider.sh LIGHTER OUTDIR
app=$1
out=$2
mkdir -p "$out"
source "$(dirname "$0")/common.sh"
value_in() { grep -A1 '"nameSlider": "gallerySlider"' "$1" | grep -o '"sliderValue": [0-9.]*' | grep -o '[0-9.]*$'; }

start_app "$out/gallery_first.log" --scene gallery --dump "$out/gallery_first.json"
sleep 1
# The track runs from canvas x 100 to 860 at y 775 over 0 to 100; the value starts at 30.
drag 0.03 330 775 380 775 440 775 500 775 560 775 620 775 680 775 716 775
sleep 0.5
import -window "$wid" "$out/gallery_slider_moved.png"
stop_app
first=$(value_in "$out/gallery_first.json")
echo "after the drag: $first"

start_app "$out/gallery_second.log" --scene gallery --dump "$out/gallery_second.json"
sleep 1
import -window "$wid" "$out/gallery_slider_restarted.png"
stop_app
second=$(value_in "$out/gallery_second.json")
echo "after the restart: $second"

[ -n "$first" ] && [ -n "$second" ] || { echo "no slider in the dumps"; exit 1; }
# The drag ends near 80; anything within the track's last third shows the drag took.
awk -v v="$first" 'BEGIN { exit !(v >= 70 && v <= 90) }' || { echo "the drag did not move the slider"; exit 1; }
[ "$first" = "$second" ] || { echo "the value did not survive the restart"; exit 1; }
echo "slider value $second survived the restart"
