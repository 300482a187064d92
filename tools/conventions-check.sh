#!/usr/bin/env bash
# CMake's conventions, each in a build folder of its own: BUILD_TESTING=OFF
# builds no test and registers none; an install works after the program alone
# is built; without GoogleTest the program builds and the test run fails with
# the one test that says why.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/needs.sh
needs cmake:cmake ninja:ninja-build ctest:cmake
rm -rf build/no-tests build/first build/first-install build/no-gtest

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
echo "CMake's conventions: kept"
