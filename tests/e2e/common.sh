# Shared by the end-to-end scripts: start the app on a fresh data folder in the X server and
# find its window. After start_app: $pid, $wid, $WIDTH and $HEIGHT (the window's pixels).
# A second start_app reuses the first one's data folder ($data), as a restart would.
set -euo pipefail
export SDL_RENDER_DRIVER=software

start_app() {  # start_app LOG ARGS...
  local log=$1
  shift
  data=${data:-$(mktemp -d)}
  trap 'kill "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT
  "$app" --data-dir "$data" "$@" >"$log" 2>&1 &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --name '^Lighter$' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}

# Canvas points (1080 x 1920, from the top left) to window pixels; the window shows the whole canvas.
px() { echo $(($1 * WIDTH / 1080)); }
py() { echo $(($1 * HEIGHT / 1920)); }

# A drag with the real pointer: press at the first canvas point, move through the others with
# DELAY seconds between steps, release. drag DELAY X Y X Y ...
drag() {
  local delay=$1
  shift
  xdotool mousemove --window "$wid" "$(px "$1")" "$(py "$2")" mousedown 1
  shift 2
  while [ $# -ge 2 ]; do
    xdotool mousemove --window "$wid" "$(px "$1")" "$(py "$2")"
    sleep "$delay"
    shift 2
  done
  xdotool mouseup 1
}

# Ends the app the clean way, so that it writes its dump on the way out.
stop_app() {
  kill -TERM "$pid"
  wait "$pid" || true
}
