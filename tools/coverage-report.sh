#!/usr/bin/env bash
# Line and branch coverage of app/, runtime/ and platform/ after the coverage preset's
# tests, with every line no test reaches. A report, not a gate.
set -euo pipefail
cd "$(dirname "$0")/.."
options=(-r . --filter 'app/' --filter 'runtime/' --filter 'platform/' --exclude-unreachable-branches --exclude-throw-branches)
gcovr "${options[@]}" build/coverage
gcovr "${options[@]}" --branches build/coverage
