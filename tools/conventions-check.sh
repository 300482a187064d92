#!/usr/bin/env bash
# CMake's conventions, each in a build folder of its own: BUILD_TESTING=OFF
# builds no test and registers none; an install works after the program alone
# is built; without GoogleTest the program builds, the test run fails with
# the one test that says why and no group is named as left out; a system with no platform folder stops the
# configure step; and a build for one platform makes no other platform's
# package, nor starts another platform's build (each toolchain's build, with
# its tests, lists only its own).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/needs.sh
needs cmake:cmake ninja:ninja-build ctest:cmake x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix \
      clang++:clang wasm-ld:lld llvm-ar:llvm wasm-opt:binaryen
rm -rf build/no-tests build/first build/first-install build/no-gtest build/no-platform build/only-*

cmake --preset default -B build/no-tests -DBUILD_TESTING=OFF >/dev/null
cmake --build build/no-tests >/dev/null
if [ -d build/no-tests/tests ] || ctest --test-dir build/no-tests -N | grep -q "Test *#"; then
    echo "BUILD_TESTING=OFF still builds or registers tests" >&2
    exit 1
fi

cmake --preset default -B build/first >/dev/null
cmake --build build/first --target kalendo >/dev/null
cmake --install build/first --prefix "$PWD/build/first-install" >/dev/null
test -x build/first-install/bin/kalendo && test -f build/first-install/share/doc/kalendo/LICENSE

cmake -S . -B build/no-gtest -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null 2>&1
cmake --build build/no-gtest --target kalendo >/dev/null
build/no-gtest/kalendo 05/02/1990 | grep -q "is a Wednesday"
if ctest --test-dir build/no-gtest --no-tests=error >build/no-gtest/ctest.log 2>&1 ||
   ! grep -q GoogleTestMissing build/no-gtest/ctest.log; then
    cat build/no-gtest/ctest.log >&2
    exit 1
fi
# With no test configured, no group was weighed, so none is named as left out.
if grep . build/no-gtest/left-out.txt >&2; then
    echo "without GoogleTest left-out.txt names groups" >&2
    exit 1
fi
if cmake -S . -B build/no-platform -G Ninja -DCMAKE_SYSTEM_NAME=Haiku >build/no-platform.log 2>&1 ||
   ! grep -q 'no platform for the system "Haiku"' build/no-platform.log; then
    cat build/no-platform.log >&2
    echo "a system with no platform folder was not refused at configure" >&2
    exit 1
fi

# Each platform's packages, and the builds for other platforms a Linux build may start.
packages=(posix:kalendo_debian_files windows:kalendo_windows_zip dos:kalendo_dos_package wasi:kalendo_web)
others="kalendo_windows_programs kalendo_dos_image kalendo_wasi_module"
for toolchain in posix: windows:mingw-w64-x86_64 dos:dos-i386 wasi:wasm32-wasi; do
    platform=${toolchain%%:*}
    if [ "$platform" = posix ]; then
        folder=build/first  # a Linux build may start the others' for its tests
    else
        folder=build/only-$platform
        cmake -S . -B "$folder" -G Ninja --toolchain "cmake/${toolchain#*:}.cmake" \
            -DBUILD_TESTING=ON >"$folder.log" 2>&1 || { cat "$folder.log" >&2; exit 1; }
    fi
    targets=$(ninja -C "$folder" -t targets all | sed 's/:.*//')
    for package in "${packages[@]}"; do
        wanted=no
        [ "${package%%:*}" = "$platform" ] && wanted=yes
        found=no
        grep -qx "${package#*:}" <<<"$targets" && found=yes
        if [ "$wanted" != "$found" ]; then
            echo "the $platform build $( [ $found = yes ] && echo makes || echo lacks ) ${package#*:}" >&2
            exit 1
        fi
    done
    for other in $others; do
        if [ "$platform" != posix ] && grep -qx "$other" <<<"$targets"; then
            echo "the $platform build starts another platform's build, $other" >&2
            exit 1
        fi
    done
done
echo "CMake's conventions: kept"
