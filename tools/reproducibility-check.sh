#!/usr/bin/env bash
# Builds every artefact a user downloads twice, in two folders, once from a
# clone of this checkout and once from the source archive that build made
# (which has no git history), and compares their SHA-256 sums: the Linux
# program and cpack's Debian package and source archive, the Debian source
# package and its binary packages, KALENDO.COM and its FreeDOS package,
# kalendo.exe and the Windows zip, kalendo.wasm and the web page's zip. Any
# difference fails. SOURCE_DATE_EPOCH is
# left to each build.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/needs.sh
needs git:git cpack:cmake dpkg-buildpackage:dpkg-dev dh:debhelper x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix \
      python3:python3 sha256sum:coreutils clang++:clang wasm-ld:lld llvm-ar:llvm wasm-opt:binaryen
[ -d .git ] || { echo "tools/reproducibility-check.sh runs in a clone: it builds once from a clone of it" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

artefacts=(
    build/default/kalendo
    build/default/kalendo-static_1.1_amd64.deb
    build/default/kalendo-1.1.tar.xz
    build/debian/kalendo_1.1.dsc
    build/debian/kalendo_1.1.tar.xz
    build/debian/kalendo_1.1_amd64.deb
    build/debian/kalendo-dbgsym_1.1_amd64.deb
    build/dos/KALENDO.COM
    build/dos/KALENDO.ZIP
    build/windows/kalendo.exe
    build/windows/kalendo-1.1-win64.zip
    build/wasi/kalendo.wasm
    build/wasi/kalendo-1.1-web.zip
)

build() {
    cd "$1"
    quietly cmake --preset default -DBUILD_TESTING=OFF
    quietly cmake --build --preset default
    (cd build/default && quietly cpack -G DEB && quietly cpack --config CPackSourceConfig.cmake)
    quietly cmake --preset windows -DBUILD_TESTING=OFF
    quietly cmake --build --preset windows --target kalendo_windows_zip
    quietly cmake --preset dos
    quietly cmake --build --preset dos --target kalendo_dos_image
    quietly cmake --preset wasi -DBUILD_TESTING=OFF
    quietly cmake --build --preset wasi --target kalendo_wasi_module
    DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck quietly tools/debian-package.sh
}

git clone -q . "$work/first"
(build "$work/first")
mkdir "$work/unpacked"
tar -xf "$work/first/build/default/kalendo-1.1.tar.xz" -C "$work/unpacked"
mv "$work/unpacked/kalendo-1.1" "$work/second"
(build "$work/second")

differing=0
for artefact in "${artefacts[@]}"; do
    first=$(sha256sum <"$work/first/$artefact" | cut -d' ' -f1)
    second=$(sha256sum <"$work/second/$artefact" | cut -d' ' -f1)
    if [ "$first" = "$second" ]; then
        printf '%s  %s\n' "$first" "$artefact"
    else
        printf 'DIFFERS: %s\n  %s\n  %s\n' "$artefact" "$first" "$second"
        differing=$((differing + 1))
    fi
done
if [ "$differing" -gt 0 ]; then
    echo "reproducibility: $differing of ${#artefacts[@]} artefacts differ between the checkout's build and the source archive's"
    exit 1
fi
echo "reproducibility: all ${#artefacts[@]} artefacts identical from the checkout and from the source archive"
