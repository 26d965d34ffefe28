#!/usr/bin/env bash
# The IFC model read back by web-ifc and @ifc-lite/parser. Installs the
# pinned readers from the lock file with npm ci into WORKDIR (again only
# when the lock file changed) and runs the test against TWALL:
#
#   tests/ifc/run.sh WORKDIR TWALL [--seeds A:B]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
work="${1:?usage: run.sh WORKDIR TWALL [ARGS...]}"
twall="${2:?usage: run.sh WORKDIR TWALL [ARGS...]}"
shift 2
mkdir -p "$work"
work="$(cd "$work" && pwd)"
for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "tests/ifc/run.sh: $tool is missing (Debian: apt-get install nodejs npm)" >&2; exit 1; }
done
npm_dir="$work/npm"
"$here/../../web/npm_install.sh" "$here" "$npm_dir" web-ifc
export NODE_PATH="$npm_dir/node_modules"
exec node "$here/ifc_test.js" --twall "$twall" --work "$work/walls" "$@"
