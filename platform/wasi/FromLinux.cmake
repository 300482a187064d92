# The WASI build beside a Linux one that asks for it (KALENDO_WASI_MODULE, the
# wasi preset), in module/ with the WASI toolchain: the module, the probe, the
# page (web/) and its zip copied beside the Linux build's programs, and tested
# there (tests/): the process rows under Node's own WASI, the page in headless
# Chromium.
include_guard(GLOBAL)
option(KALENDO_WASI_MODULE "Build kalendo.wasm and its web page beside this build, with the WASI toolchain, and test them under Node and in headless Chromium" OFF)
if(KALENDO_WASI_MODULE)
    find_program(NODE node)
    find_program(WASM_LD wasm-ld)
    find_program(LLVM_AR llvm-ar)
    find_program(WASM_OPT wasm-opt)
    find_program(WASI_CLANG clang++)
    if(WASI_CLANG)
        execute_process(COMMAND ${WASI_CLANG} --target=wasm32-wasi -print-file-name=libc.a
                        OUTPUT_VARIABLE WasiLibc OUTPUT_STRIP_TRAILING_WHITESPACE)
        execute_process(COMMAND ${WASI_CLANG} --target=wasm32-wasi -print-file-name=libc++.a
                        OUTPUT_VARIABLE WasiLibcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    if(NOT WASI_CLANG OR NOT WASM_LD OR NOT LLVM_AR OR NOT WASM_OPT OR NOT IS_ABSOLUTE "${WasiLibc}"
       OR NOT IS_ABSOLUTE "${WasiLibcxx}")
        message(FATAL_ERROR "the WASI build needs clang, wasm-ld, llvm-ar, wasm-opt and the wasm32-wasi sysroot: "
                            "apt-get install clang lld llvm wasi-libc libc++-dev-wasm32 libclang-rt-dev-wasm32 binaryen")
    endif()
    include(${PROJECT_SOURCE_DIR}/cmake/SubBuild.cmake)
    set(Module ${CMAKE_BINARY_DIR}/module)
    set(Copied kalendo.wasm kalendo-${PROJECT_VERSION}-web.zip)
    if(BUILD_TESTING)
        list(APPEND Copied kalendo_error_probe.wasm)
    endif()
    list(TRANSFORM Copied PREPEND ${Module}/ OUTPUT_VARIABLE Built)
    list(TRANSFORM Copied PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE Beside)
    kalendo_sub_build(kalendo_wasi_module wasm32-wasi.cmake MinSizeRel ${Module}
        INSTALL_COMMAND ${CMAKE_COMMAND} -E copy ${Built} ${CMAKE_BINARY_DIR}
                COMMAND ${CMAKE_COMMAND} -E copy_directory ${Module}/web ${CMAKE_BINARY_DIR}/web
        BUILD_BYPRODUCTS ${Beside})
    if(BUILD_TESTING AND TARGET kalendo_test_support)
        if(NOT NODE)
            message(FATAL_ERROR "the WASI build's tests run under Node: apt-get install nodejs")
        endif()
        add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests ${CMAKE_BINARY_DIR}/tests/wasi)
    endif()
endif()
