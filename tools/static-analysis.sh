#!/usr/bin/env bash
# clang-tidy and cppcheck over the program's own code, with the repository's
# configurations, and the format check; any finding fails. clang-tidy reads the
# compile commands of the builds: the hosted one (argument 1, with the Windows
# build it makes in its windows/ folder), the MS-DOS image's (argument 2) and
# the WASI module's (argument 3), all four needed, and checks every file of
# app/, base/, runtime/ and platform/ that the build compiles, the platforms'
# tests apart.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
dos=${2:-build/dos/image}
wasi=${3:-build/wasi/module}
. tools/needs.sh
needs clang-tidy:clang-tidy cppcheck:cppcheck clang-format:clang-format python3:python3 \
      x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix
# Every layer is checked, or none: a missing build is named, with the
# commands that make it.
missing=()
[ -f "$build/compile_commands.json" ] ||
    missing+=("$build (the hosted build): cmake --preset default && cmake --build --preset default")
[ -f "$build/windows/compile_commands.json" ] ||
    missing+=("$build/windows (the Windows build the hosted one makes where MinGW-w64 is installed): see the README's Windows section")
[ -f "$dos/compile_commands.json" ] ||
    missing+=("$dos (the MS-DOS image's build): cmake --preset dos && cmake --build --preset dos")
[ -f "$wasi/compile_commands.json" ] ||
    missing+=("$wasi (the WASI module's build): cmake --preset wasi && cmake --build --preset wasi")
if ((${#missing[@]})); then
    printf 'static analysis needs these builds:\n' >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
# clang-tidy's own chatter (the count of warnings it suppressed) is left out;
# a finding is on standard output and fails.
tidy() { xargs -P "$(nproc)" -n 1 clang-tidy --quiet "$@" 2> >(grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated' >&2); }
# The program's own C++ sources that the compile commands in folder $1 build.
sources() {
    python3 -c 'import json, os, sys
root = os.getcwd() + "/"
for entry in json.load(open(sys.argv[1] + "/compile_commands.json")):
    name = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    relative = name[len(root):]
    if name.startswith(root) and relative.split("/")[0] in ("app", "base", "runtime", "platform") \
            and name.endswith(".cpp") and "/tests/" not in relative:
        print(name[len(root):])' "$1" | sort -u
}

sources "$build" | tidy -p "$build"

# The Windows layer with the MinGW-w64 headers, those of the C++ library and
# the system's, not the compiler's own intrinsics, which clang reads otherwise.
{
    mapfile -t mingw < <(x86_64-w64-mingw32-g++-posix -E -x c++ - -v </dev/null 2>&1 |
        sed -n '/#include <...> search starts here:/,/End of search list./p' |
        grep -E 'c\+\+|^ */usr/x86_64-w64-mingw32' | sed 's/^ */--extra-arg=-isystem/')
    sources "$build/windows" |
        tidy -p "$build/windows" --extra-arg=--target=x86_64-w64-mingw32 "${mingw[@]}"
}

# The MS-DOS layer as 16-bit code, without the flags that concern only code
# generation (clang has no -fno-tree-loop-distribute-patterns, -malign-data nor
# -mpreferred-stack-boundary, and would then refuse the long double of the
# standard headers).
{
    commands=$(mktemp -d)
    sed -e 's/ -fno-tree-loop-distribute-patterns//g; s/ -mno-80387//g; s/ -mlong-double-64//g' \
        -e 's/ -mpreferred-stack-boundary=[0-9]*//g; s/ -malign-data=[a-z]*//g' \
        "$dos/compile_commands.json" >"$commands/compile_commands.json"
    sources "$dos" | tidy -p "$commands"
    rm -rf "$commands"
}

# The WASI layer as the module's build compiles it, for wasm32-wasi.
sources "$wasi" | tidy -p "$wasi"

cppcheck --enable=warning,style,performance,portability --std=c++20 --error-exitcode=1 \
    --inline-suppr --quiet -i platform/dos/tests -i platform/windows/tests -i platform/wasi/tests \
    app base runtime platform
tools/format-check.sh
echo "static analysis: clean"
