#!/usr/bin/env bash
# Quick mouse flicks of the lid with real X input, counted: each try starts the lighter screen
# on a fresh data folder under a virtual X server, flicks the lid (a swipe of 330 canvas units
# in five moves 16 ms apart, in one xdotool call so the timing holds), ends the app and
# reads the lid's openness from its scene dump. "open" flicks the closed lid to the left;
# "close" first opens it with a slow drag (checked alone twice first), then flicks the open
# lid to the right.
# FLICK_LENGTH, FLICK_MOVES and FLICK_GAP (seconds) change the swipe.
# Not a CTest: X timing on a loaded machine varies. Usage: docs/scripts/lid_flicks.sh [LIGHTER] [TRIES]
set -euo pipefail
cd "$(dirname "$0")/../.."
app=$(realpath "${1:-build/release/lighter}")
tries=${2:-8}
if [ -z "${FLICKS_IN_X:-}" ]; then
  exec env FLICKS_IN_X=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$app" "$tries"
fi
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

px() { echo $(($1 * WIDTH / 1080)); }
py() { echo $(($1 * HEIGHT / 1920)); }
length=${FLICK_LENGTH:-330} moves=${FLICK_MOVES:-5} gap=${FLICK_GAP:-0.016}
# flick X Y DIR: press, $moves moves along DIR (1 right, -1 left) $gap s apart, release.
flick() {
  local x=$1 y=$2 args=()
  for ((i = 1; i <= moves; i++)); do
    args+=(mousemove --window "$wid" "$(px $((x + $3 * length * i / moves)))" "$(py "$y")" sleep "$gap")
  done
  xdotool mousemove --window "$wid" "$(px "$x")" "$(py "$y")" mousedown 1 sleep "$gap" "${args[@]}" mouseup 1
}
try() {  # try open|close: prints the lid's openness after the flick
  rm -rf "$work/data" && mkdir -p "$work/data"
  "$app" --data-dir "$work/data" --scene lighter --no-links --dump "$work/dump.json" >"$work/log" 2>&1 &
  local pid=$!
  wid=$(timeout 20 xdotool search --sync --name '^Lighter$' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  sleep 1
  if [ "$1" != open ]; then
    local a=(mousemove --window "$wid" "$(px 390)" "$(py 880)" mousedown 1)
    for x in 376 362 348 334 320 306 292 278 264 250 236 222 208 194 180 166 152 138 124 110 96 82 68 54 40; do
      a+=(sleep 0.03 mousemove --window "$wid" "$(px "$x")" "$(py 880)")
    done
    xdotool "${a[@]}" sleep 0.3 mouseup 1
    sleep 0.8
    [ "$1" = close ] && flick 760 852 1
  else
    flick 390 880 -1
  fi
  sleep 0.8
  kill -TERM "$pid"
  wait "$pid" || true
  grep -o '"openCover": [0-9.]*' "$work/dump.json" | head -1 | sed 's/.*: //'
}

# The slow drag that opens the lid before each close, alone: it must leave the lid open.
for n in 1 2; do echo "slow drag alone: openCover $(try slow)"; done
for way in open close; do
  hits=0
  for ((n = 0; n < tries; n++)); do
    v=$(try "$way")
    want=1.0
    [ "$way" = close ] && want=0.0
    [ "$v" = "$want" ] && hits=$((hits + 1))
    echo "$way $n: openCover $v"
  done
  echo "$way: $hits of $tries"
done
