#!/usr/bin/env bash
# Builds the Debian source package and, from it, the binary packages as the
# archive would (dpkg-buildpackage -us -uc -b), in a copy of the tree under
# build/debian, then checks them with lintian: anything it reports, pedantic,
# informational and experimental findings included, fails. The tree is a checkout (the files git tracks) or
# an unpacked source archive, the release tarball or SOURCES.ZIP (every file
# but the builds). The build runs on every core; DEB_BUILD_OPTIONS and
# DEB_BUILD_PROFILES (nocheck, say) pass through.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/needs.sh
needs dpkg-parsechangelog:dpkg-dev dpkg-buildpackage:dpkg-dev dh:debhelper lintian:lintian
out=${KALENDO_DEBIAN_DIR:-build/debian}
version=$(dpkg-parsechangelog -S Version)
tree="kalendo-$version"
rm -rf "$out"
mkdir -p "$out/$tree"
if [ -d .git ] && command -v git >/dev/null; then
    git ls-files -z --cached --others --exclude-standard
else
    find . \( -path ./build -o -path ./.git -o -path ./.cache \) -prune -o \
        -type f ! -name compile_commands.json -printf '%P\0'
fi | xargs -0 cp --parents -t "$out/$tree"
cd "$out"
dpkg-source -b "$tree"
(cd "$tree" && dpkg-buildpackage -us -uc -b -j"$(nproc)")
lintian --pedantic -I -E --fail-on error,warning,info,pedantic,experimental \
    "kalendo_$version.dsc" "kalendo_${version}_"*.changes
