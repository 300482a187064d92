#!/usr/bin/env bash
# Every C++ source and header of the tree, as clang-format with the
# repository's configuration (.clang-format) would write it: any difference
# fails, naming the file and line. The first argument names the clang-format
# to use.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${1:-clang-format}
. tools/needs.sh
needs "$format:clang-format"
git_files() { git ls-files -- "$@" 2>/dev/null; }
# The tracked files in a checkout; every such file in a source archive.
if [ -d .git ] && command -v git >/dev/null; then
    mapfile -t files < <(git_files '*.cpp' '*.hpp' '*.h')
else
    mapfile -t files < <(find app base runtime platform tests bench \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) | sort)
fi
"$format" --dry-run --Werror "${files[@]}"
