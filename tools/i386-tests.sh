#!/usr/bin/env bash
# The test suite built for i386 (-m32) and run natively on this amd64 machine,
# three times: with the release build's flags (optimised, linked statically),
# with CMake's own Release flags (-O3 -DNDEBUG), where values stay longest in
# x87 registers, and with Debian's hardening flags for i386, linked
# dynamically, as the Debian package is built there. GoogleTest is built for -m32 from the sources Debian ships in
# /usr/src/googletest; the 32-bit C and C++ libraries come with g++-multilib.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/needs.sh
needs cmake:cmake ninja:ninja-build dpkg-buildflags:dpkg-dev
[ -d /usr/include/x86_64-linux-gnu/c++/12/32 ] && [ -d /usr/src/googletest ] ||
    { echo "tools/i386-tests.sh needs what these packages hold: apt-get install g++-multilib googletest" >&2; exit 1; }
out=${1:-build/i386}
jobs=$(nproc)

gtest="$PWD/$out/googletest"
quietly cmake -S /usr/src/googletest -B "$out/googletest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS=-m32 -DCMAKE_C_FLAGS=-m32 -DCMAKE_INSTALL_PREFIX="$gtest"
quietly cmake --build "$out/googletest-build" --target install

# Neither the Windows build nor cpack's package (which would be labelled amd64)
# is made for i386.
common=(-G Ninja -DCMAKE_PREFIX_PATH="$gtest" -DKALENDO_WINDOWS_TESTS=OFF
        -DKALENDO_PACKAGE_TESTS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)

step() { printf '\n--- i386: %s\n' "$*"; }

step "the release flags, statically linked"
quietly env CXXFLAGS=-m32 CFLAGS=-m32 LDFLAGS=-m32 \
    cmake -S . -B "$out/release" "${common[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE=-O2
quietly cmake --build "$out/release"
ctest --test-dir "$out/release" -j"$jobs" --output-on-failure | tail -n 3

step "CMake's Release flags (-O3 -DNDEBUG), statically linked"
quietly env CXXFLAGS=-m32 CFLAGS=-m32 LDFLAGS=-m32 \
    cmake -S . -B "$out/o3" "${common[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O3 -DNDEBUG"
quietly cmake --build "$out/o3"
ctest --test-dir "$out/o3" -j"$jobs" --output-on-failure | tail -n 3

step "Debian's flags, dynamically linked"
flags() { DEB_HOST_ARCH=i386 DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
quietly env CXXFLAGS="-m32 $(flags CXXFLAGS)" CFLAGS="-m32 $(flags CFLAGS)" \
    CPPFLAGS="$(flags CPPFLAGS)" LDFLAGS="-m32 $(flags LDFLAGS)" \
    cmake -S . -B "$out/debian" "${common[@]}" -DCMAKE_BUILD_TYPE=None -DKALENDO_STATIC=OFF
quietly cmake --build "$out/debian"
ctest --test-dir "$out/debian" -j"$jobs" --output-on-failure | tail -n 3
