#!/usr/bin/env bash
# The browser build end to end in headless Chromium at a phone's viewport: builds the page
# (scripts/web --build-only), installs Chromium and the driver where missing, serves the page on
# a free port of 127.0.0.1 and plays it by touch; screenshots of each step land in OUTDIR.
# Usage: tests/web/run.sh [OUTDIR]      (default build/web-e2e; docs/web holds the README's)
#   LIGHTER_WEB_PAGE=DIR  plays a page already built in DIR instead of building one
#   CHROMIUM=PATH         the browser to drive (default: chromium on PATH)
#   VERBOSE=1             shows the page's console as it comes
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/web-e2e}
page=${LIGHTER_WEB_PAGE:-}
if [ -z "$page" ]; then
  mkdir -p "$root/build"  # scripts/web logs into it before it makes it
  "$root/scripts/web" --build-only
  page=$root/build/web/out
fi
[ -f "$page/index.html" ] || { echo "web e2e: no built page in $page" >&2; exit 1; }
"$here/setup.sh"
exec node "$here/e2e.mjs" "$page" "$out"
