#!/usr/bin/env bash
# What a run of kalendo costs, against the floor of a minimal static C program
# that writes the same 33 bytes in two write calls, and against
# `date -d 1990-05-02 +%A`: instructions (callgrind), system calls (strace),
# peak memory and wall time (hyperfine). Then the Google Benchmark figures.
#
#   bench/run.sh            after: cmake --preset default && cmake --build --preset default
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/needs.sh
needs cc:gcc valgrind:valgrind strace:strace hyperfine:hyperfine /usr/bin/time:time python3:python3
kalendo=build/default/kalendo
[ -x "$kalendo" ] || { echo "bench/run.sh needs the release build: cmake --preset default && cmake --build --preset default" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cc -O2 -static bench/floor.c -o "$scratch/floor"

# Every command runs in the same small environment, so the counts compare.
clean=(env -i PATH=/usr/bin:/bin LANG=C)
instructions() { "${clean[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | sed -n 's/.*Collected : //p'; }
syscalls() { "${clean[@]}" strace -c -o "$scratch/calls" "$@" >/dev/null; awk '$NF == "total" {print $4}' "$scratch/calls"; }
memory() { "${clean[@]}" /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
wall() {
    hyperfine -N --warmup 100 --runs 3000 --export-json "$scratch/time.json" -- "$*" >/dev/null 2>&1
    python3 -c "import json; print('%.0f' % (json.load(open('$scratch/time.json'))['results'][0]['mean'] * 1e6))"
}
ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }

# A row of the table; a measurement that gives no number stops the run.
measure() {
    local figures=("$(instructions "${@:2}")" "$(syscalls "${@:2}")" "$(memory "${@:2}")" "$(wall "${@:2}")")
    local figure
    for figure in "${figures[@]}"; do
        [[ $figure =~ ^[0-9]+$ ]] || { echo "bench/run.sh: no figure for $1 (got '$figure')" >&2; exit 1; }
    done
    printf '%s\t%s\t%s\t%s\t%s\n' "$1" "${figures[@]}"
}
{
    measure floor "$scratch/floor"
    measure date date -d 1990-05-02 +%A
    measure answer "$kalendo" 05/02/1990
    measure help "$kalendo" /H
    measure error "$kalendo" 13/02/1990
} >"$scratch/table"

read -r _ floor_i floor_s floor_m floor_t < <(sed -n 1p "$scratch/table")
read -r _ date_i date_s date_m date_t < <(sed -n 2p "$scratch/table")
printf '%-8s %12s %7s %7s %9s %8s %8s %8s %8s %8s\n' run instructions calls 'KiB' 'µs' 'i/floor' 'i/date' 'µs/floor' 'µs/date' 'KiB/flr'
while read -r name i s m t; do
    printf '%-8s %12s %7s %7s %9s %8s %8s %8s %8s %8s\n' "$name" "$i" "$s" "$m" "$t" \
        "$(ratio "$i" "$floor_i")" "$(ratio "$i" "$date_i")" "$(ratio "$t" "$floor_t")" "$(ratio "$t" "$date_t")" \
        "$(ratio "$m" "$floor_m")"
done <"$scratch/table"

if [ -x build/bench/bench/kalendo_benchmarks ]; then
    # Debian builds its libbenchmark without NDEBUG, which the library says in
    # its own words ("Library was built as DEBUG"): its own bookkeeping is the
    # slower for it; the code measured is this project's release build.
    note="(Debian's libbenchmark is built without NDEBUG: its own bookkeeping is slower; the code measured is the release build.)"
    build/bench/bench/kalendo_benchmarks 2>&1 | sed "/Library was built as DEBUG/a $note"
else
    echo "for the conversion figures: cmake --preset bench && cmake --build --preset bench, then run again"
fi
