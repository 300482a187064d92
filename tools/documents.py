#!/usr/bin/env python3
"""The documents read as code.

    documents.py sessions --kalendo PROGRAM FILE...
        Runs every example session of the files against PROGRAM and compares
        what it writes byte for byte, CR LF included, and its exit status.
    documents.py commands FILE...
        Writes the command lines of the files' shell blocks, section by
        section in the order a reader meets them, as one script.
    documents.py separators --kalendo PROGRAM FILE...
        Checks that the separator set each file lists is the one PROGRAM accepts.
    documents.py batches --wine WINE --prefix PREFIX --kalendo PROGRAM FILE...
        Runs every batch file of the files under Wine's cmd, with PROGRAM
        (kalendo.exe) beside it, and compares what it writes byte for byte.
    documents.py departures (hosted|dos|wasi) BUILD FILE
        Checks that every test FILE's table of departures names for the
        hosted, the dos or the wasi build is a test of that build (ctest -N
        in BUILD), but for the groups BUILD left out, which it names.
    documents.py sources MAP
        Checks that MAP (tests/README.md) names every source of app/, base/,
        runtime/ and platform/ (the platforms' tests, packaging and web page
        apart), and no source that is not there.

What is what, in each kind of document:
  - Markdown: a line before the first heading that is one command in
    backticks is a command a reader runs first. A fenced block marked `console` is a session: "$ " begins a
    command, the lines after it are what it writes. A block marked `sh` holds
    commands a reader runs, in order; one whose comment begins "by hand:" is
    left to the reader, with the reason after it. A block marked `text KIND-files`
    is the file list of an artefact, which that artefact's test holds it to
    (tests/DocumentedFiles.cmake). A block marked `bat NAME.BAT` is a batch
    file, and the block after it, marked `text NAME.BAT writes`, what it
    writes at the Windows Command Prompt. Other blocks are shown only.
  - The manual page: an .EX block that begins with "$ " is a session.
  - A plain text (the packages' guides): an indented line with a prompt
    ("C:\\>KALENDO 05/02/1990", "C:\\kalendo>kalendo 05/02/1990",
    "$ kalendo 05/02/1990") begins a session, the indented lines after it are
    what it writes.
In a session every line the program writes ends with CR LF; the one line that
a trailing "echo" writes ends with LF, as the shell's echo ends it, and every
line of a command that strips the CRs (tr -d '\\r') ends with LF.
"""

import fnmatch
import os
import re
import shutil
import subprocess
import sys
import tempfile

CRLF = "\r\n"


def markdown_blocks(text):
    """(heading, info, lines) of every fenced block, with the heading above it."""
    blocks, heading, info, lines = [], "", None, []
    for line in text.split("\n"):
        if info is None:
            if line.startswith("#"):
                heading = line.lstrip("#").strip()
            elif line.startswith("```"):
                info, lines = line[3:].strip(), []
        elif line.startswith("```"):
            blocks.append((heading, info, lines))
            info = None
        else:
            lines.append(line)
    return blocks


ROFF_ESCAPES = [("\\-", "-"), ("\\(aq", "'"), ("\\(dq", '"'), ("\\ ", " "), ("\\&", ""),
                ("\\e", "\\")]


def unroff(line):
    for escape, text in ROFF_ESCAPES:
        line = line.replace(escape, text)
    return line


def roff_blocks(text):
    blocks, lines = [], None
    for line in text.split("\n"):
        if line == ".EX":
            lines = []
        elif line == ".EE" and lines is not None:
            blocks.append([unroff(each) for each in lines])
            lines = None
        elif lines is not None:
            lines.append(line)
    return blocks


def split_session(lines):
    """(command, expected output lines) pairs of a session's lines."""
    pairs = []
    for line in lines:
        if line.startswith("$ "):
            pairs.append((line[2:], []))
        elif pairs:
            pairs[-1][1].append(line)
    return pairs


PROMPT = re.compile(
    r"^    (?:[A-Za-z]:\\[^>]*>|\$ )\s*(?:\.\\)?(?:kalendo|KALENDO)(?:\.exe|\.EXE|\.COM)?(.*)$")


def text_sessions(text):
    """Sessions of a plain text: a prompted command and the indented lines after it."""
    pairs, current = [], None
    for line in text.replace(CRLF, "\n").split("\n"):
        match = PROMPT.match(line)
        if match:
            current = ("kalendo" + match.group(1), [])
            pairs.append(current)
        elif current is not None and line.startswith("    "):
            current[1].append(line[4:])
        else:
            current = None
    return pairs


def sessions_of(path):
    text = open(path, encoding="utf-8").read()
    if path.endswith(".md"):
        return [pair for _, info, lines in markdown_blocks(text) if info.split()[:1] == ["console"]
                for pair in split_session(lines)]
    if re.search(r"\.[1-9]$", path):
        return [pair for lines in roff_blocks(text) if lines[:1] and lines[0].startswith("$ ")
                for pair in split_session(lines)]
    return text_sessions(text)


STRIPS_CR = re.compile(r"tr -d '\\r'")


def expected_bytes(command, lines):
    # The shell's echo, last on the line, writes its line with LF alone, and so
    # does every line once the CRs are stripped.
    echoed = re.search(r"(^|[;&|]\s*)echo\b[^;&|]*$", command) is not None
    end = "\n" if STRIPS_CR.search(command) else CRLF
    body = [line + end for line in lines]
    if echoed and body:
        body[-1] = lines[-1] + "\n"
    return "".join(body)


def run_sessions(program, paths):
    folder = tempfile.mkdtemp()
    os.symlink(os.path.abspath(program), os.path.join(folder, "kalendo"))
    environment = {"PATH": folder + ":/usr/bin:/bin", "LANG": "C"}
    failed = total = 0
    for path in paths:
        for command, lines in sessions_of(path):
            total += 1
            done = subprocess.run(["sh", "-c", command], capture_output=True, env=environment)
            wanted = expected_bytes(command, lines).encode()
            if done.stdout != wanted or done.stderr or done.returncode != 0:
                failed += 1
                print(f"{path}: $ {command}\n  wrote  {done.stdout!r}\n  wants  {wanted!r}\n"
                      f"  status {done.returncode}, standard error {done.stderr!r}")
    if total == 0:
        sys.exit("no session in " + " ".join(paths))
    print(f"{total - failed} of {total} sessions as the documents show them")
    return failed == 0


def batch_files(path):
    """(name, batch file lines, the lines it writes) of a Markdown file."""
    blocks = markdown_blocks(open(path, encoding="utf-8").read())
    pairs = []
    for (_, info, lines), (_, after, written) in zip(blocks, blocks[1:]):
        words = info.split()
        if len(words) == 2 and words[0] == "bat":
            if after.split() != ["text", words[1], "writes"]:
                sys.exit(f"{path}: the batch file {words[1]} has no block of what it writes after it")
            pairs.append((words[1], lines, written))
    return pairs


def run_batches(wine, prefix, program, paths):
    folder = tempfile.mkdtemp()
    shutil.copy(program, os.path.join(folder, "kalendo.exe"))
    environment = {"PATH": "/usr/bin:/bin", "WINEPREFIX": prefix, "WINEDEBUG": "-all",
                   "LANG": "C.UTF-8", "HOME": folder}
    failed = total = 0
    for path in paths:
        for name, lines, written in batch_files(path):
            total += 1
            with open(os.path.join(folder, name), "wb") as batch:
                batch.write("".join(line + CRLF for line in lines).encode())
            done = subprocess.run([wine, "cmd", "/c", name], cwd=folder, capture_output=True,
                                  env=environment)
            wanted = "".join(line + CRLF for line in written).encode()
            if done.stdout != wanted or done.returncode != 0:
                failed += 1
                print(f"{path}: {name}\n  wrote  {done.stdout!r}\n  wants  {wanted!r}\n"
                      f"  status {done.returncode}, standard error {done.stderr!r}")
    if total == 0:
        sys.exit("no batch file in " + " ".join(paths))
    print(f"{total - failed} of {total} batch files write what the documents show")
    return failed == 0


def shell_lines(lines):
    """The command lines of a block, continuations joined."""
    commands, pending = [], ""
    for line in lines:
        if pending:
            line = pending + " " + line.strip()
        if line.rstrip().endswith("\\"):
            pending = line.rstrip()[:-1].rstrip()
            continue
        pending = ""
        if line.strip() and not line.strip().startswith("#"):
            commands.append(line.strip())
    return commands


def top_commands(text):
    """The lines before the first heading that are one command in backticks each."""
    commands = []
    for line in text.split("\n"):
        if line.startswith("#"):
            break
        match = re.fullmatch(r"`([^`]+)`", line.strip())
        if match:
            commands.append(match.group(1))
    return commands


def write_commands(paths):
    print("#!/usr/bin/env bash")
    print("# The command lines of " + ", ".join(paths) + ", in a reader's order.")
    print("set -euxo pipefail")
    for path in paths:
        text = open(path, encoding="utf-8").read()
        section = None
        if top_commands(text):
            print(f"\n: '=== {path}: the commands at the top'")
            for command in top_commands(text):
                print(command)
        for heading, info, lines in markdown_blocks(text):
            if info.split()[:1] != ["sh"]:
                continue
            if heading != section:
                section = heading
                print(f"\n: '=== {path}: {heading}'")
            for command in shell_lines(lines):
                reason = re.search(r"#\s*by hand:\s*(.*)$", command)
                if reason:
                    print(f": 'by hand, not here ({reason.group(1)}): {command.split(' #')[0]}'")
                else:
                    print(command)


def listed_separators(path):
    text = open(path, encoding="utf-8").read()
    if path.endswith(".md"):
        match = re.search(r"separators? may be any of `([^`]*)`", text)
        listed = match.group(1) if match else None
    elif re.search(r"\.[1-9]$", path):
        match = re.search(r"separator[^\n]*\n(?:[^\n]*\n)*?\.EX\n([^\n]*)\n\.EE", text)
        listed = unroff(match.group(1)) if match else None
    else:
        match = re.search(r"separators may be any of\s+(.*?)\s{2,}", text.replace(CRLF, "\n"))
        listed = match.group(1) if match else None
    if listed is None:
        sys.exit(f"{path}: no list of separators found")
    return set(listed.split())


def accepted_separators(program):
    accepted = set()
    for byte in range(1, 256):
        argument = b"05" + bytes([byte]) + b"02/1990"
        done = subprocess.run([program, argument], capture_output=True, env={})
        if done.stdout.endswith(b" is a Wednesday.\r\n"):
            accepted.add(chr(byte))
    return accepted


def check_separators(program, paths):
    accepted = accepted_separators(program)
    right = True
    for path in paths:
        listed = listed_separators(path)
        if listed != accepted:
            right = False
            print(f"{path}: lists {sorted(listed)}, the program accepts {sorted(accepted)}")
    print("the separators each document lists: " + ("the program's" if right else "wrong"))
    return right


def check_departures(kind, build, path):
    text = open(path, encoding="utf-8").read()
    start = text.index("## Departures from the DOS program")
    rows = [line for line in text[start:].split("\n")[1:] if line.startswith("| ") and "---" not in line]
    wanted = []
    for row in rows[1:]:
        cell = row.rstrip(" |").split(" | ")[-1]
        for match in re.finditer(r"`([^`]+)`( \(DOS model\))?", cell):
            name, on_model = match.group(1), bool(match.group(2))
            if name.endswith(".cpp"):
                continue
            group = "dos" if on_model or name.startswith("Runs/OnFreeDos") else \
                "wasi" if name.startswith("wasi.") else "hosted"
            if group == kind:
                wanted.append(name)
    listed = subprocess.run(["ctest", "--test-dir", build, "-N"], capture_output=True, text=True).stdout
    tests = [line.split(": ", 1)[1] for line in listed.split("\n") if re.match(r"\s*Test\s+#", line)]
    # The groups configure left out, by the patterns of their tests' names.
    left_out = []
    groups = os.path.join(build, "left-out-tests.txt")
    if os.path.exists(groups):
        left_out = [line.split("\t", 1) for line in open(groups, encoding="utf-8").read().split("\n")
                    if "\t" in line]
    skipped = []
    for name in wanted:
        group = next((why for pattern, why in left_out if fnmatch.fnmatchcase(name, pattern)), None)
        if group is not None:
            skipped.append(name)
            print(f"{path}: skipped {name}, whose group this build left out ({group})")
    kept = [name for name in wanted if name not in skipped]
    missing = [name for name in kept if not any(fnmatch.fnmatchcase(test, name) for test in tests)]
    for name in missing:
        print(f"{path}: the departures name {name}, which no test of {build} is")
    print(f"{path}: {len(kept) - len(missing)} of the {len(kept)} {kind} tests its departures name"
          f" in the groups this build kept are tests; {len(skipped)} skipped")
    return bool(kept) and not missing


SOURCE_SUFFIXES = (".cpp", ".hpp", ".h", ".S", ".ld")


def check_source_map(path):
    named = set(re.findall(r"`((?:app|base|runtime|platform)/[^`*]+)`", open(path, encoding="utf-8").read()))
    present = set()
    for folder in ("app", "base", "runtime", "platform"):
        for directory, folders, names in os.walk(folder):
            # A platform's own tests, packaging and web page are not sources the map covers.
            folders[:] = [name for name in folders if name not in ("tests", "packaging", "site")]
            present.update(os.path.join(directory, name) for name in names
                           if os.path.splitext(name)[1] in SOURCE_SUFFIXES)
    unnamed = sorted(present - named)
    gone = sorted(name for name in named - present if not os.path.isdir(name))
    for name in unnamed:
        print(f"{path} does not name {name}")
    for name in gone:
        print(f"{path} names {name}, which is not in the tree")
    print(f"{path}: {len(present) - len(unnamed)} of {len(present)} sources named")
    return not unnamed and not gone


def main(arguments):
    if len(arguments) >= 3 and arguments[0] == "sessions" and arguments[1] == "--kalendo":
        return run_sessions(arguments[2], arguments[3:])
    if len(arguments) >= 2 and arguments[0] == "commands":
        write_commands(arguments[1:])
        return True
    if len(arguments) >= 3 and arguments[0] == "separators" and arguments[1] == "--kalendo":
        return check_separators(arguments[2], arguments[3:])
    if len(arguments) >= 8 and arguments[0] == "batches" and arguments[1:6:2] == ["--wine", "--prefix", "--kalendo"]:
        return run_batches(arguments[2], arguments[4], arguments[6], arguments[7:])
    if len(arguments) == 4 and arguments[0] == "departures":
        return check_departures(arguments[1], arguments[2], arguments[3])
    if len(arguments) == 2 and arguments[0] == "sources":
        return check_source_map(arguments[1])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1:]) else 1)
