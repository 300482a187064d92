# Linux and the other POSIX systems: kalendo as a command, linked statically
# unless KALENDO_STATIC is off; its install rules and packages (packaging/);
# and the tests, which also run the Windows and MS-DOS builds that the two
# other platforms' files declare, the fuzzers and the benchmarks.
if(NOT WIN32 AND NOT KALENDO_TARGET_MSDOS)
    if(KALENDO_STATIC)
        target_link_options(kalendo PRIVATE -static)
    endif()
    add_subdirectory(packaging)
    # The services on a platform that collects what they write, for the fuzzers
    # and the benchmarks, which run them in process.
    if(KALENDO_FUZZ OR KALENDO_BENCHMARKS)
        add_subdirectory(tests/support)
    endif()
    if(BUILD_TESTING)
        add_subdirectory(tests)
    endif()
    if(KALENDO_FUZZ)
        add_subdirectory(tests/fuzz)
    endif()
    if(KALENDO_BENCHMARKS)
        add_subdirectory(bench)
    endif()
endif()
