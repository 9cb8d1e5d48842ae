#!/usr/bin/env bash
# The web bench: builds the page (scripts/web --build-only), then prints page load to first
# frame, the download gzipped and the frame work while lit, each beside its goal.
# Usage: bench/web/run.sh [LOADS]       (page loads timed, default 5)
#   LIGHTER_WEB_PAGE=DIR  measures a page already built in DIR instead of building one
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
page=${LIGHTER_WEB_PAGE:-}
if [ -z "$page" ]; then
  mkdir -p "$root/build"  # scripts/web logs into it before it makes it
  "$root/scripts/web" --build-only >&2
  page=$root/build/web/out
fi
[ -f "$page/index.html" ] || { echo "web bench: no built page in $page" >&2; exit 1; }
"$root/tests/web/setup.sh" >&2
exec node "$here/bench.mjs" "$page" "${1:-5}"
