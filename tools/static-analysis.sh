#!/usr/bin/env bash
# clang-tidy and cppcheck over the program's own code, with the repository's
# configurations; any finding fails. Needs the compile commands of a build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
sources=$(ls app/*.cpp runtime/*.cpp | grep -v WindowsPlatform)
printf '%s\n' $sources | xargs -P "$(nproc)" -n 1 clang-tidy --quiet -p "$build" 2>/dev/null
cppcheck --enable=warning,style,performance,portability --std=c++20 --error-exitcode=1 \
    --inline-suppr --quiet app runtime
clang-format --dry-run --Werror app/*.[ch]pp runtime/*.[ch]pp runtime/dos/*.[ch]pp tests/*.cpp tests/support/*.[ch]pp tests/fuzz/*.cpp tools/*.cpp
echo "static analysis: clean"
