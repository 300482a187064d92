# Installs the build into a scratch DESTDIR, then runs the installed program
# and looks for its manual page.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${STAGE}"
                        "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr/local
                RESULT_VARIABLE Status OUTPUT_QUIET)
if(NOT Status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${Status}")
endif()
foreach(File bin/kalendo share/man/man1/kalendo.1.gz share/doc/kalendo/copyright
             share/doc/kalendo/changelog.gz)
    if(NOT EXISTS "${STAGE}/usr/local/${File}")
        message(FATAL_ERROR "not installed: ${File}")
    endif()
endforeach()
# Through a file, so that the bytes arrive untouched, CR LF included.
execute_process(COMMAND "${STAGE}/usr/local/bin/kalendo" 05/02/1990 OUTPUT_FILE "${STAGE}/answer"
                RESULT_VARIABLE Status)
file(READ "${STAGE}/answer" Bytes HEX)
if(NOT Status EQUAL 0 OR NOT Bytes STREQUAL "200d0a204d617920322c20313939302069732061205765646e65736461792e0d0a")
    message(FATAL_ERROR "the installed program wrote ${Bytes}, status ${Status}")
endif()
