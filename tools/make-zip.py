#!/usr/bin/env python3
"""Writes a zip file the same way every time, as MS-DOS and Windows users' tools expect it.

    make-zip.py ZIP EPOCH NAME=PATH... [--tree PREFIX=FOLDER]...

Each NAME=PATH puts the file PATH into the zip as NAME; --tree puts the files
of FOLDER that git tracks (or, outside a checkout, every file but those of
build/ and .git/) under PREFIX. Entries are sorted by name, each folder gets an
entry of its own, every time stamp is EPOCH (seconds since 1970, UTC; clamped
to 1980, the first time a zip can hold), and the entries are marked as made on
MS-DOS, with the archive attribute and no Unix owner, mode or time fields.
"""

import os
import subprocess
import sys
import time
import zipfile

ARCHIVE = 0x20  # MS-DOS attributes
FOLDER = 0x10


def tree_files(prefix, folder):
    try:
        listed = subprocess.run(["git", "-C", folder, "ls-files", "-z"], check=True,
                                capture_output=True).stdout.decode().split("\0")
        names = [name for name in listed if name and os.path.isfile(os.path.join(folder, name))]
    except (OSError, subprocess.CalledProcessError):
        names = []
        for root, folders, files in os.walk(folder):
            folders[:] = [each for each in folders if each not in ("build", ".git")]
            names += [os.path.relpath(os.path.join(root, each), folder) for each in files]
    return {f"{prefix}/{name}": os.path.join(folder, name) for name in names}


def entry(name, stamp, attributes):
    info = zipfile.ZipInfo(name, date_time=stamp)
    info.create_system = 0  # MS-DOS
    info.external_attr = attributes
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main(arguments):
    if len(arguments) < 3:
        sys.exit(__doc__)
    target, epoch, rest = arguments[0], int(arguments[1]), arguments[2:]
    stamp = time.gmtime(max(epoch, 315532800))[:6]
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
            if name in folders:
                archive.writestr(entry(name, stamp, FOLDER), b"")
            else:
                with open(files[name], "rb") as source:
                    archive.writestr(entry(name, stamp, ARCHIVE), source.read(), compresslevel=9)
    os.replace(target + ".part", target)


if __name__ == "__main__":
    main(sys.argv[1:])
