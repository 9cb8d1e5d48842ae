#!/usr/bin/env bash
# What the browser runs need: Debian's Chromium (unless CHROMIUM names one) and the driver from
# the npm registry at the locked version.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${CHROMIUM:-}" ] && ! command -v chromium >/dev/null 2>&1; then
  echo "web: installing Debian's chromium"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y chromium || { apt-get update && apt-get install -y chromium; }
  else
    sudo apt-get install -y chromium || { sudo apt-get update && sudo apt-get install -y chromium; }
  fi
fi
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || {
  echo "web: node and npm are needed (apt-get install nodejs npm)" >&2
  exit 1
}
if [ ! -f "$here/node_modules/playwright-core/package.json" ]; then
  echo "web: installing the browser driver (npm ci)"
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
