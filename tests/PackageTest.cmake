# Makes the Debian package from the build in a scratch folder and checks that
# it holds the program, its manual page and its copyright file, with its
# metadata; where lintian is installed, any error or warning it finds fails.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${STAGE}"
                RESULT_VARIABLE Status OUTPUT_QUIET)
file(GLOB Packages "${STAGE}/*.deb")
if(NOT Status EQUAL 0 OR NOT Packages)
    message(FATAL_ERROR "cpack made no package: ${Status}")
endif()
execute_process(COMMAND "${DPKG_DEB}" --contents ${Packages} OUTPUT_VARIABLE Contents)
execute_process(COMMAND "${DPKG_DEB}" --field ${Packages} Package Section Maintainer OUTPUT_VARIABLE Fields)
foreach(Wanted "./usr/bin/kalendo" "./usr/share/man/man1/kalendo.1.gz"
               "./usr/share/doc/kalendo/copyright" "./usr/share/doc/kalendo/changelog.gz")
    string(FIND "${Contents}" "${Wanted}" At)
    if(At LESS 0)
        message(FATAL_ERROR "the package lacks ${Wanted}:\n${Contents}")
    endif()
endforeach()
string(FIND "${Fields}" "Package: kalendo" At)
if(At LESS 0)
    message(FATAL_ERROR "unexpected metadata:\n${Fields}")
endif()
if(LINTIAN)
    execute_process(COMMAND "${LINTIAN}" --fail-on error,warning ${Packages}
                    RESULT_VARIABLE Status OUTPUT_VARIABLE Findings ERROR_VARIABLE Findings)
    message("lintian: ${Findings}")
    if(NOT Status EQUAL 0)
        message(FATAL_ERROR "lintian finds errors or warnings")
    endif()
endif()
