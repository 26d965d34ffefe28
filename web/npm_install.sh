#!/usr/bin/env bash
# Installs the npm packages pinned by FROM/package-lock.json into INTO with
# npm ci, only when the lock file changed since the last install or the
# package PROBE is missing there. Used by the site's build and the tests.
#
#   web/npm_install.sh FROM INTO PROBE
set -euo pipefail
from="${1:?usage: npm_install.sh FROM INTO PROBE}"
into="${2:?usage: npm_install.sh FROM INTO PROBE}"
probe="${3:?usage: npm_install.sh FROM INTO PROBE}"
if ! cmp -s "$from/package-lock.json" "$into/package-lock.json" || [ ! -d "$into/node_modules/$probe" ]; then
  rm -rf "$into"
  mkdir -p "$into"
  cp "$from/package.json" "$from/package-lock.json" "$into/"
  # A registry that drops the connection now and then is no fault of the
  # lock file: three tries, a little apart.
  for attempt in 1 2 3; do
    if (cd "$into" && npm ci --no-audit --no-fund --loglevel=error); then break; fi
    if [ "$attempt" = 3 ]; then exit 1; fi
    echo "web/npm_install.sh: npm ci failed, trying again" >&2
    rm -rf "$into/node_modules"
    sleep $((attempt * 5))
  done
fi
