# Windows: kalendo.exe, linked statically, stripped, with a version resource
# and no time stamp, and the zip a user downloads (packaging/windows/); with the
# tests, the error probe and the tools the tests run under Wine (tests/windows/).
# From a Linux build with MinGW-w64 and Wine, that build, made beside it in
# windows/ for its tests.
if(WIN32)
    enable_language(RC)
    # The same image from the same source: no time stamp.
    target_link_options(kalendo_project_settings INTERFACE -Wl,--no-insert-timestamp)
    # Stripped by the linker, which writes no time stamp; strip would.
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/kalendo.rc.in kalendo.rc @ONLY)
    target_sources(kalendo PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/kalendo.rc)
    target_link_options(kalendo PRIVATE -static -s)
    add_subdirectory(packaging/windows)
    if(BUILD_TESTING)
        target_link_options(kalendo_error_probe PRIVATE -static)
        add_subdirectory(tests/windows)
    endif()
elseif(NOT KALENDO_TARGET_MSDOS AND BUILD_TESTING AND KALENDO_WINDOWS_TESTS)
    include(${PROJECT_SOURCE_DIR}/cmake/LeftOut.cmake)
    find_program(WINE NAMES wine64 wine PATHS /usr/lib/wine)
    find_program(MINGW_CXX x86_64-w64-mingw32-g++-posix)
    if(WINE AND MINGW_CXX)
        include(${PROJECT_SOURCE_DIR}/cmake/SubBuild.cmake)
        set(KALENDO_WINDOWS_BUILD ${CMAKE_BINARY_DIR}/windows)
        kalendo_sub_build(kalendo_windows_programs mingw-w64-x86_64.cmake Release
                          ${KALENDO_WINDOWS_BUILD}
                          INSTALL_COMMAND ${CMAKE_COMMAND} -E true)  # run where they are built
    else()
        kalendo_leave_out("the Windows build and every process row under Wine"
                          "needs x86_64-w64-mingw32-g++-posix and wine (apt-get install g++-mingw-w64-x86-64-posix wine64 python3)")
    endif()
endif()
