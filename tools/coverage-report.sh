#!/usr/bin/env bash
# Line and branch coverage of app/, runtime/ and platform/ after the coverage preset's
# tests, with every line no test reaches. A report, not a gate.
#
# gcovr follows every link of the folders it searches, and a build tree may
# hold one out of the tree (a Wine prefix's z: drive is a link to /). So it is
# given only the folders that hold the build's coverage data, found without
# following any link, none of them inside another.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/needs.sh
needs gcovr:gcovr
build=build/coverage
[ -d "$build" ] || { echo "no $build: cmake --workflow --preset coverage" >&2; exit 1; }
mapfile -t folders < <(find "$build" -name '*.gcda' -printf '%h\n' | sort -u |
    awk '{ for (i = 1; i <= n; i++) if (index($0 "/", kept[i] "/") == 1) next; kept[++n] = $0; print }')
((${#folders[@]})) || { echo "no coverage data in $build: run its tests first" >&2; exit 1; }
options=(-r . --filter 'app/' --filter 'runtime/' --filter 'platform/' --exclude-unreachable-branches
         --exclude-throw-branches --exclude-directories '.*/wine-prefix$')
gcovr "${options[@]}" "${folders[@]}"
gcovr "${options[@]}" --branches "${folders[@]}"
