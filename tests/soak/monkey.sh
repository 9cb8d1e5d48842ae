#!/usr/bin/env bash
# The monkey soak as a test: the real app on SDL's offscreen driver and a fresh data folder,
# random input for the given frames, invariants after each. Usage: monkey.sh LIGHTER ARGS...
set -uo pipefail
app=$1
shift
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=offscreen "$app" --data-dir "$data" "$@" 2>&1 | grep -v '^\[info\]'
exit "${PIPESTATUS[0]}"
