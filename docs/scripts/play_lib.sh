# What the real-input play scripts share (sourced; they set $out first). The window is 540x960
# at the screen's corner, so a window pixel is two canvas units.

# Waits for the app started as $app to show its window, then puts it at the corner.
attach() {
  sleep "${1:-2.5}"
  wid=$(xdotool search --pid "$app" | tail -1)
  xdotool windowmove "$wid" 0 0
  sleep 0.5
}

# The window as the player sees it, to $out/NAME.png.
shot() { import -window root -crop 540x960+0+0 "$out/$1.png"; }

# A quick flick left on the closed lid: 330 canvas units in 5 moves 16 ms apart.
flick_open() {
  xdotool mousemove 170 435 mousedown 1
  for x in 137 104 71 38 5; do sleep 0.016; xdotool mousemove $x 435; done
  xdotool mouseup 1
}

# A quick stroke down the flint wheel; the finger stays down until `release` (or $1 = up).
strike() {
  xdotool mousemove 272 390 mousedown 1
  for y in 405 420 435 450 465 480 495 510; do sleep 0.016; xdotool mousemove 272 $y; done
  [ "${1:-up}" = up ] && xdotool mouseup 1
  return 0
}
release() { xdotool mouseup 1; }
