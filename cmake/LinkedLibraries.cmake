# The libraries that a static link takes into the program, named for its
# notice of third-party code: by the source package and version Debian built
# the linked file from, where dpkg knows the file, else by Fallback. Without
# dpkg-query (not a Debian system) every library is named by its fallback,
# and configure says so once.
include_guard(GLOBAL)
find_program(DPKG_QUERY dpkg-query)
if(NOT DPKG_QUERY)
    message(STATUS "dpkg-query not found: the notices of linked libraries name them by the "
                   "compiler's and the C library's own versions, not by Debian's packages")
endif()

function(kalendo_linked_library Out File Fallback)
    separate_arguments(Flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
    if(CMAKE_CXX_COMPILER_TARGET)
        list(APPEND Flags "${CMAKE_CXX_COMPILE_OPTIONS_TARGET}${CMAKE_CXX_COMPILER_TARGET}")
    endif()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${Flags} -print-file-name=${File}
                    OUTPUT_VARIABLE Path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(Origin "${Fallback}")
    if(DPKG_QUERY AND IS_ABSOLUTE "${Path}" AND EXISTS "${Path}")
        file(REAL_PATH "${Path}" Path)
        execute_process(COMMAND ${DPKG_QUERY} -S "${Path}" OUTPUT_VARIABLE Owner
                        RESULT_VARIABLE Status ERROR_QUIET)
        # "libc6-dev:amd64: /usr/lib/x86_64-linux-gnu/libc.a": the first package named
        string(REGEX MATCH "^[^:, ]+" Package "${Owner}")
        if(Status EQUAL 0 AND Package)
            execute_process(COMMAND ${DPKG_QUERY} -W "-f=\${source:Package} (= \${source:Version})"
                                    ${Package}
                            OUTPUT_VARIABLE Origin OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        endif()
    endif()
    set(${Out} "${Origin}" PARENT_SCOPE)
endfunction()
