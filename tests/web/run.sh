#!/usr/bin/env bash
# The design editor in a real browser. Builds the site with web/build.sh,
# installs the pinned puppeteer-core from the lock file with npm ci (again
# only when the lock file changed), and runs one of its scripts:
#
#   tests/web/run.sh test WORKDIR TWALL [ARGS...]   the browser test against the native TWALL:
#                                                   every part of it, one after another
#   tests/web/run.sh site WORKDIR                   the site and the packages alone, for:
#   tests/web/run.sh editor WORKDIR TWALL PART [ARGS...]
#                                                   one part, tests/web/editor_PART_test.js, against
#                                                   the site that "site" built in WORKDIR (built
#                                                   nothing itself, so parts can run side by side)
#   tests/web/run.sh measure WORKDIR [ARGS...]      times printed: keystroke to picture on the
#                                                   example and where its time goes, and large
#                                                   sheets drawn and zoomed (--long 8,30,60: the long
#                                                   tasks of designs of 8, 30 and 60 MiB instead)
#   tests/web/run.sh view3d WORKDIR TWALL [ARGS...] the browser test of the 3D view
#   tests/web/run.sh print WORKDIR TWALL            the print view against TWALL pdf
#
# WORKDIR holds the site (site/), its objects (site-obj/) and the packages
# (npm/). Needs emscripten, chromium, node and npm (Debian's packages).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
what="${1:?usage: run.sh test|site|editor|measure|view3d|print WORKDIR [TWALL] [ARGS...]}"
work="${2:?usage: run.sh test|site|editor|measure|view3d|print WORKDIR [TWALL] [ARGS...]}"
shift 2
mkdir -p "$work"
work="$(cd "$work" && pwd)"

for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "tests/web/run.sh: $tool is missing (Debian: apt-get install nodejs npm)" >&2; exit 1; }
done
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] || { echo "tests/web/run.sh: ${CHROMIUM:-/usr/bin/chromium} is missing (Debian: apt-get install chromium)" >&2; exit 1; }

npm_dir="$work/npm"
export NODE_PATH="$npm_dir/node_modules"
if [ "$what" = editor ]; then
  [ -f "$work/site/index.html" ] && [ -d "$NODE_PATH/puppeteer-core" ] ||
    { echo "tests/web/run.sh: no site in $work (tests/web/run.sh site $work builds it)" >&2; exit 1; }
else
  "$root/web/build.sh" "$work/site" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
  "$root/web/npm_install.sh" "$here" "$npm_dir" puppeteer-core
fi

# The parts of the editor's browser test, by the panel they check.
parts=(form language text findings layers sheet large downloads keeping tabs offline)

case "$what" in
  test)
    twall="${1:?usage: run.sh test WORKDIR TWALL [ARGS...]}"
    shift
    failed=()
    for part in "${parts[@]}"; do
      echo "== $part"
      node "$here/editor_${part}_test.js" --site "$work/site" --twall "$twall" "$@" || failed+=("$part")
    done
    [ ${#failed[@]} -eq 0 ] || { echo "tests/web/run.sh: failed: ${failed[*]}" >&2; exit 1; }
    ;;
  site)
    ;;
  editor)
    twall="${1:?usage: run.sh editor WORKDIR TWALL PART [ARGS...]}"
    part="${2:?usage: run.sh editor WORKDIR TWALL PART [ARGS...]}"
    shift 2
    [ -f "$here/editor_${part}_test.js" ] || { echo "tests/web/run.sh: no part '$part' (${parts[*]})" >&2; exit 64; }
    exec node "$here/editor_${part}_test.js" --site "$work/site" --twall "$twall" "$@"
    ;;
  measure)
    node "$here/measure_keystroke.js" --site "$work/site" "$@"
    case " $* " in *" --long "*) exit 0 ;; esac
    exec node "$here/measure_sheet.js" --site "$work/site"
    ;;
  view3d)
    twall="${1:?usage: run.sh view3d WORKDIR TWALL [ARGS...]}"
    shift
    exec node "$here/view3d_test.js" --site "$work/site" --twall "$twall" "$@"
    ;;
  print)
    exec node "$here/print_test.js" --site "$work/site" --twall "${1:?usage: run.sh print WORKDIR TWALL}"
    ;;
  *)
    echo "tests/web/run.sh: unknown '$what'" >&2
    exit 64
    ;;
esac
