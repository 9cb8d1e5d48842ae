#!/usr/bin/env bash
# Real input under Xvfb for the finger and the moving phone: open and light the lighter, drag
# a finger through the flame, hold it there, then (a scripted run) swing the phone. Frames land
# in out/feel_touch_wave/, each with a ring drawn where the finger was (X shows no cursor).
# Run: xvfb-run -a -s "-screen 0 1280x1024x24" docs/scripts/feel_touch_wave.sh
set -u
cd "$(dirname "$0")/../.."
out=out/feel_touch_wave; mkdir -p $out
. docs/scripts/play_lib.sh
rm -rf $out/*.png $out/data
export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
build/release/lighter --scene lighter --size 540x960 --data-dir $out/data > $out/app.log 2>&1 &
app=$!
attach
# a ring where the finger is (window pixels)
finger() { convert $out/$1.png -fill none -stroke '#ffffffc0' -strokewidth 3 -draw "circle $2,$3 $(($2 + 22)),$3" $out/$1.png; }
# open the lid slowly, then strike the wheel
xdotool mousemove 160 435 mousedown 1
for x in 140 120 100 80 60 40 20; do sleep 0.03; xdotool mousemove $x 435; done
xdotool mouseup 1; sleep 0.6
strike; sleep 1.5
shot 01_lit
# a finger dragged slowly from the left through the flame's middle (window y 310)
xdotool mousemove 40 310 mousedown 1
for x in 60 80 100 110 120 126 132; do sleep 0.05; xdotool mousemove $x 310; done
sleep 0.3; shot 02_bent_by_finger_left; finger 02_bent_by_finger_left 132 310
for x in 150 170 190 200; do sleep 0.05; xdotool mousemove $x 310; done
sleep 0.3; shot 03_bent_by_finger_right; finger 03_bent_by_finger_right 200 310
# held in the flame for 2.5 s
xdotool mousemove 172 300; sleep 2.5; shot 04_warm_after_hold; finger 04_warm_after_hold 172 300
xdotool mouseup 1; sleep 0.8; shot 05_released
sleep 3.5; shot 06_cooled
kill $app; wait $app

# The swing, scripted: the accelerometer of a side-to-side swing, a frame at a time.
python3 - > $out/swing.txt <<'PY'
import math
print("at 0.5 down 320 870")
for i in range(20): print(f"at {0.53 + 0.03 * i:.2f} move {306 - 14 * i} 870")
print("at 1.50 up")
print("at 1.70 down 545 800")
for i in range(1, 6): print(f"at {1.70 + 0.02 * i:.2f} move 545 {800 + 40 * i}")
print("at 1.85 up")
print("at 3.5 shot out/feel_touch_wave/07_still.png")
# a swing of 9 cm either way at 1.2 Hz, eased in and out over a cycle: the reading is gravity
# minus the phone's acceleration (second differences of its path)
def ease(x):
    x = min(1, max(0, x)); return x * x * (3 - 2 * x)
def pos(t, hz=1.2, cycles=4):
    p = 1 / hz; return 0.09 * ease(t / p) * ease((cycles * p - t) / p) * math.sin(2 * math.pi * hz * t)
h = 1 / 60
for k in range(0, 240):
    t = k * h
    a = (pos(t + h) - 2 * pos(t) + pos(t - h)) / (h * h) / 9.80665
    print(f"at {4.0 + t:.4f} accel {-a:.4f} -1 0")
print("at 5.00 shot out/feel_touch_wave/08_swing_flutter.png")
print("at 5.40 shot out/feel_touch_wave/09_swing_flutter_back.png")
print("at 8.0 accel 0 -1 0")
print("at 9.0 shot out/feel_touch_wave/10_after_swing.png")
# a violent swing: 11 cm either way at 1.5 Hz (a g at the ends): the flame goes out
def vpos(t):
    p = 1 / 1.5; return 0.11 * ease(t / p) * ease((4.5 * p - t) / p) * math.sin(2 * math.pi * 1.5 * t)
for k in range(0, 180):
    t = k * h
    a = (vpos(t + h) - 2 * vpos(t) + vpos(t - h)) / (h * h) / 9.80665
    print(f"at {10.0 + t:.4f} accel {-a:.4f} -1 0")
for i, t in enumerate([10.5, 10.7, 10.9, 11.1, 11.3, 11.6]):
    print(f"at {t} shot out/feel_touch_wave/{11 + i}_violent_swing.png")
print("at 13.0 accel 0 -1 0")
print("at 13.2 shot out/feel_touch_wave/17_after_violent.png")
PY
rm -rf $out/data
build/release/lighter --scene lighter --size 540x960 --data-dir $out/data --script $out/swing.txt >> $out/app.log 2>&1
ls $out
