#!/usr/bin/env bash
# The POSIX layer (platform/posix/, platform/hosted/) and the tests every POSIX
# system runs, compiled as a POSIX system that is not Linux sees them: each
# with its own command from the hosted build's compile commands (argument 1),
# the Linux macros undefined (__linux__, __linux, linux, __gnu_linux__) and
# warnings made errors. A line that needs Linux outside #if defined(__linux__),
# or a stub that only Linux uses, fails here. Nothing is linked or run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
. tools/needs.sh
needs python3:python3
[ -f "$build/compile_commands.json" ] ||
    { echo "the POSIX check needs the hosted build: cmake --preset default && cmake --build --preset default" >&2; exit 1; }
python3 - "$build" <<'PY'
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

build = sys.argv[1]
root = os.getcwd() + "/"
# The folders of the POSIX layer, and the targets of the tests that are not Linux's own.
layer = ("platform/posix/", "platform/hosted/")
portable = ("/kalendo_tests.dir/", "/kalendo_process_tests.dir/", "/kalendo_test_support.dir/")
undefined = ["-U__linux__", "-U__linux", "-Ulinux", "-U__gnu_linux__", "-Werror"]
jobs = []
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    words = entry.get("arguments") or shlex.split(entry["command"])
    output = words[words.index("-o") + 1] if "-o" in words else ""
    relative = source[len(root):] if source.startswith(root) else source
    if relative.startswith(layer) or any(part in output for part in portable):
        at = words.index("-o")
        jobs.append((relative, entry["directory"], words[:at] + undefined + ["-o", "/dev/null"] + words[at + 2:]))

def compile_one(job):
    name, folder, words = job
    done = subprocess.run(words, cwd=folder, capture_output=True, text=True)
    return name, done.returncode, done.stdout + done.stderr

failed = 0
with ThreadPoolExecutor(os.cpu_count()) as pool:
    for name, status, said in pool.map(compile_one, jobs):
        if status != 0:
            failed += 1
            print(f"{name}:\n{said}")
if not jobs:
    sys.exit("the POSIX check found nothing to compile in " + build)
if failed:
    sys.exit(f"POSIX check: {failed} of {len(jobs)} files do not compile without __linux__")
print(f"POSIX check: {len(jobs)} files compile without __linux__, warnings as errors")
PY
