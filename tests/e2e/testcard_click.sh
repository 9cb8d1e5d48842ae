#!/usr/bin/env bash
# End to end: the real app in an X server, clicked with real X input events. The test card's
# button must change colour on screen after a click. Usage: testcard_click.sh LIGHTER OUTDIR
app=$1
out=$2
mkdir -p "$out"
source "$(dirname "$0")/common.sh"
start_app "$out/app.log" --scene testcard

# The button sits at canvas (540, 1320) counted from the top; the window shows the whole canvas.
bx=$((WIDTH / 2))
by=$((HEIGHT * 1320 / 1920))
colour_at() {
  import -window "$wid" "$1"
  convert "$1" -format "%[pixel:p{$((bx - WIDTH / 5)),$by}]" info:
}
sleep 1
before=$(colour_at "$out/testcard_before.png")
xdotool mousemove --window "$wid" "$bx" "$by" click 1
sleep 1
after=$(colour_at "$out/testcard_after.png")
echo "button before: $before, after: $after"
[ "$before" != "$after" ] || { echo "the click did not change the button's colour"; exit 1; }
grep -q 'first frame' "$out/app.log" || { echo "the app drew no frame"; cat "$out/app.log"; exit 1; }
