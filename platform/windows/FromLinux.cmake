# The Windows build beside a Linux one, in windows/, where MinGW-w64 and Wine
# are installed, for the Linux build's tests: the process rows run against
# kalendo.exe under Wine (the wine.* group), with the console test of injected
# input records and a pipe that does not block, and the README's batch files
# under Wine's cmd.
include_guard(GLOBAL)
option(KALENDO_WINDOWS_TESTS "Build the Windows programs and run the tests against them under Wine, where MinGW-w64 and Wine are installed" ON)
if(BUILD_TESTING AND KALENDO_HOSTED_TESTS AND KALENDO_WINDOWS_TESTS AND TARGET kalendo_test_support)
    find_program(WINE NAMES wine64 wine PATHS /usr/lib/wine)
    find_program(MINGW_CXX x86_64-w64-mingw32-g++-posix)
    if(WINE AND MINGW_CXX)
        find_package(GTest REQUIRED)
        include(GoogleTest)
        include(${PROJECT_SOURCE_DIR}/cmake/SubBuild.cmake)
        set(WindowsBuild ${CMAKE_BINARY_DIR}/windows)
        kalendo_sub_build(kalendo_windows_programs mingw-w64-x86_64.cmake Release ${WindowsBuild}
                          INSTALL_COMMAND ${CMAKE_COMMAND} -E true)  # run where they are built
        # The process rows and the console test, in a program of their own.
        add_executable(kalendo_wine_tests ${PROJECT_SOURCE_DIR}/tests/ProcessTest.cpp
                                          ${CMAKE_CURRENT_LIST_DIR}/tests/WindowsConsoleTest.cpp)
        target_link_libraries(kalendo_wine_tests PRIVATE kalendo_test_support GTest::gtest
                                                         GTest::gtest_main)
        set_target_properties(kalendo_wine_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                            ${CMAKE_BINARY_DIR}/tests)
        add_dependencies(kalendo_wine_tests kalendo_windows_programs)
        # A prefix of the build's own, made once before the first test.
        set(WinePrefix "${CMAKE_BINARY_DIR}/tests/wine-prefix")
        add_test(NAME wine.prefix COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${WinePrefix} WINEDEBUG=-all
                                          ${WINE} wineboot --init)
        set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP WinePrefix)
        # The Windows environment keeps one entry of a name, so that row is not run there.
        # The README's batch files, under Wine's cmd, against kalendo.exe.
        find_package(Python3 COMPONENTS Interpreter REQUIRED)
        add_test(NAME wine.DocumentBatchFiles
                 COMMAND Python3::Interpreter tools/documents.py batches --wine ${WINE}
                         --prefix ${WinePrefix} --kalendo ${WindowsBuild}/kalendo.exe README.md
                 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
        set_tests_properties(wine.DocumentBatchFiles PROPERTIES FIXTURES_REQUIRED WinePrefix)
        gtest_discover_tests(kalendo_wine_tests DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES
            TEST_PREFIX "wine." TEST_FILTER -*FirstEntryDecides
            PROPERTIES FIXTURES_REQUIRED WinePrefix
                       ENVIRONMENT "KALENDO_UNDER_WINE=${WINE}|${WindowsBuild}|${WinePrefix}")
    else()
        kalendo_leave_out("the Windows build and every process row under Wine"
                          "needs x86_64-w64-mingw32-g++-posix and wine (apt-get install g++-mingw-w64-x86-64-posix wine64 python3)"
                          TESTS "wine.*")
    endif()
endif()
