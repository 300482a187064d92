# WASI build: kalendo.wasm, a WebAssembly module for WASI preview 1 that any
# WASI runtime runs (Node's, wasmtime's, the web page's), with clang for
# wasm32-wasi and Debian's own sysroot: wasi-libc, libc++ and libc++abi
# (libc++-dev-wasm32), and the compiler's built-ins (libclang-rt-dev-wasm32),
# linked by wasm-ld (lld), which clang follows with binaryen's wasm-opt. No
# exceptions and no run-time type information: the module is made small.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# This build's program runs on WASI: the platform folder platform/wasi.
set(KALENDO_PLATFORM wasi)

set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
# Link-time optimisation needs the archiver that reads LLVM's bitcode.
set(CMAKE_AR llvm-ar)
set(CMAKE_RANLIB llvm-ranlib)
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti")
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
