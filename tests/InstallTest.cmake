# Installs the build into a scratch DESTDIR as a plain cmake --install does,
# then runs the installed program. A plain install holds the program, its
# manual page, README and LICENSE (and, for a static program, the notice of
# the libraries linked into it), and none of the Debian package's own files.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${STAGE}"
                        "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr/local
                RESULT_VARIABLE Status OUTPUT_QUIET)
if(NOT Status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${Status}")
endif()
file(GLOB_RECURSE Installed RELATIVE "${STAGE}/usr/local" "${STAGE}/usr/local/*")
list(SORT Installed)
# The README's list, which is a static program's: a dynamic one has no notice.
include(${CMAKE_CURRENT_LIST_DIR}/DocumentedFiles.cmake)
kalendo_documented_files("${README}" install Wanted)
if(NOT STATIC)
    list(REMOVE_ITEM Wanted share/doc/kalendo/THIRD-PARTY)
endif()
if(NOT Installed STREQUAL Wanted)
    message(FATAL_ERROR "installed: ${Installed}\nwanted: ${Wanted}")
endif()
# Through a file, so that the bytes arrive untouched, CR LF included.
execute_process(COMMAND "${STAGE}/usr/local/bin/kalendo" 05/02/1990 OUTPUT_FILE "${STAGE}/answer"
                RESULT_VARIABLE Status)
file(READ "${STAGE}/answer" Bytes HEX)
if(NOT Status EQUAL 0 OR NOT Bytes STREQUAL "200d0a204d617920322c20313939302069732061205765646e65736461792e0d0a")
    message(FATAL_ERROR "the installed program wrote ${Bytes}, status ${Status}")
endif()
