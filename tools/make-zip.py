#!/usr/bin/env python3
"""Writes a zip file the same way every time, as MS-DOS and Windows users' tools expect it.

    make-zip.py ZIP EPOCH [--unix] NAME=PATH... [--tree PREFIX=FOLDER]...

Each NAME=PATH puts the file PATH into the zip as NAME; --tree puts the files
of FOLDER that git tracks (or, outside a checkout, every file but those of
build/, .git/ and .cache/ and the compile commands) under PREFIX. Entries are
sorted by name, each folder gets an entry of its own, every time stamp is
EPOCH (seconds since 1970, UTC; clamped to 1980, the first time a zip can
hold), and the entries are marked as made on MS-DOS, with the archive
attribute and no Unix owner, mode or time fields; with --unix, as made on
Unix, each with its mode beside the MS-DOS attributes (755 for a folder or an
executable file, 644 for any other), so that a source tree unpacks runnable.
"""

import os
import stat
import subprocess
import sys
import time
import zipfile

ARCHIVE = 0x20  # MS-DOS attributes
FOLDER = 0x10


def tree_files(prefix, folder):
    try:
        if not os.path.isdir(os.path.join(folder, ".git")):
            raise OSError("not a checkout")
        listed = subprocess.run(["git", "-C", folder, "ls-files", "-z"], check=True,
                                capture_output=True).stdout.decode().split("\0")
        names = [name for name in listed if name and os.path.isfile(os.path.join(folder, name))]
    except (OSError, subprocess.CalledProcessError):
        names = []
        for root, folders, files in os.walk(folder):
            if root == folder:
                folders[:] = [each for each in folders if each not in ("build", ".git", ".cache")]
            names += [os.path.relpath(os.path.join(root, each), folder) for each in files
                      if each != "compile_commands.json"]
    return {f"{prefix}/{name}": os.path.join(folder, name) for name in names}


def unix_mode(path):
    """The mode a source tree needs: 755 for a folder (no path) or an executable, else 644."""
    if path is None:
        return stat.S_IFDIR | 0o755
    executable = os.stat(path).st_mode & stat.S_IXUSR
    return stat.S_IFREG | (0o755 if executable else 0o644)


def entry(name, stamp, attributes, mode):
    info = zipfile.ZipInfo(name, date_time=stamp)
    info.create_system = 0 if mode is None else 3  # MS-DOS, Unix
    info.external_attr = attributes | ((mode or 0) << 16)
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main(arguments):
    if len(arguments) < 3:
        sys.exit(__doc__)
    target, epoch, rest = arguments[0], int(arguments[1]), arguments[2:]
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    unix = "--unix" in rest
    rest = [word for word in rest if word != "--unix"]
    files = {}
    while rest:
        word = rest.pop(0)
        if word == "--tree":
            prefix, folder = rest.pop(0).split("=", 1)
            files.update(tree_files(prefix, folder))
        else:
            name, path = word.split("=", 1)
            files[name] = path
    folders = {name.rsplit("/", 1)[0] + "/" for name in files if "/" in name}
    for folder in list(folders):
        while folder.count("/") > 1:
            folder = folder.rsplit("/", 2)[0] + "/"
            folders.add(folder)
    with zipfile.ZipFile(target + ".part", "w") as archive:
        for name in sorted(folders | set(files)):
            path = None if name in folders else files[name]
            mode = unix_mode(path) if unix else None
            if path is None:
                archive.writestr(entry(name, stamp, FOLDER, mode), b"")
                continue
            with open(path, "rb") as source:
                archive.writestr(entry(name, stamp, ARCHIVE, mode), source.read(), compresslevel=9)
    os.replace(target + ".part", target)


if __name__ == "__main__":
    main(sys.argv[1:])
