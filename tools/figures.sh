#!/usr/bin/env bash
# The figures of the builds at hand: KALENDO.COM's size and its instructions
# for each block on the DOS machine model (the dos build); the Linux
# program's instructions for each block against the floor, bench/floor.c
# (the default build, counted by callgrind in a small environment); and the
# web page's module and site sizes with its times to an answer in headless
# Chromium (the wasi build). Each is left out, with the command that makes
# it, where its build is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/needs.sh
if [ -f build/dos/KALENDO.COM ] && [ -x build/dos/tests/dos/kalendo_dos_model_tests ]; then
    printf 'KALENDO.COM: %s bytes\n' "$(stat -c %s build/dos/KALENDO.COM)"
    build/dos/tests/dos/kalendo_dos_model_tests --gtest_filter=Cost.* |
        sed -n 's/^\([a-z]*\): \([0-9]*\) instructions$/  \1: \2 instructions on the DOS machine model/p'
else
    echo "KALENDO.COM: cmake --workflow --preset dos first"
fi
if [ -x build/default/kalendo ] && [ -x build/default/tests/kalendo_floor ]; then
    needs valgrind:valgrind
    count() {
        env -i PATH=/usr/bin:/bin LANG=C valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
            sed -n 's/.*Collected : //p'
    }
    floor=$(count build/default/tests/kalendo_floor)
    printf 'Linux: the floor %s instructions\n' "$floor"
    for run in answer:05/02/1990 help:/H error:13/02/1990; do
        figure=$(count build/default/kalendo "${run#*:}")
        printf '  %s: %s instructions, %s times the floor\n' "${run%%:*}" "$figure" \
            "$(awk -v a="$figure" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')"
    done
else
    echo "Linux: cmake --workflow --preset default first"
fi
if [ -f build/wasi/web/kalendo.wasm ]; then
    needs chromium:chromium chromedriver:chromium-driver python3:python3
    python3 -c 'import selenium' 2>/dev/null ||
        { echo "$(basename "$0") needs what these packages hold: apt-get install python3-selenium" >&2; exit 1; }
    python3 platform/wasi/tests/page-bench.py build/wasi/web
else
    echo "the page: cmake --workflow --preset wasi first"
fi
