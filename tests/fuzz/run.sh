#!/usr/bin/env bash
# Replays the committed corpus through each harness, then fuzzes each for the
# given number of seconds. A finding fails the run; its input is kept under
# build/fuzz/findings/ to be added to tests/fuzz/corpus/ with the fix.
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/../.."
bin=build/fuzz/tests/fuzz
findings=build/fuzz/findings
for harness in QueryFuzzer TextToNumberFuzzer NumberToTextFuzzer; do
    [ -x "$bin/$harness" ] ||
        { echo "tests/fuzz/run.sh needs the harnesses: cmake --workflow --preset fuzz" >&2; exit 1; }
done
mkdir -p "$findings"
for pair in QueryFuzzer:query TextToNumberFuzzer:text-to-number NumberToTextFuzzer:number-to-text; do
    harness=${pair%%:*}
    corpus=tests/fuzz/corpus/${pair##*:}
    work=$(mktemp -d)
    "$bin/$harness" -runs=0 "$corpus" >/dev/null 2>&1 || { echo "$harness: the corpus fails"; "$bin/$harness" -runs=0 "$corpus"; exit 1; }
    "$bin/$harness" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/$harness-" \
        "$work" "$corpus" >"$work.log" 2>&1 || { tail -n 40 "$work.log"; echo "$harness: finding in $findings"; exit 1; }
    printf '%s: %s executions in %s s, corpus %s inputs\n' "$harness" \
        "$(sed -n 's/^stat::number_of_executed_units: *//p' "$work.log")" "$seconds" "$(ls "$work" | wc -l)"
    rm -rf "$work" "$work.log"
done
