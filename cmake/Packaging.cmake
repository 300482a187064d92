# What every platform's packaging shares: the time every archive carries
# (SourceDateEpoch.cmake), the zip writer, and text files made with CR LF.
include_guard(GLOBAL)
include(${PROJECT_SOURCE_DIR}/cmake/SourceDateEpoch.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/LinkedLibraries.cmake)

# Python 3 writes the zips, the Windows and the FreeDOS package; a Linux build
# without them needs none.
find_package(Python3 COMPONENTS Interpreter QUIET)
set(MakeZip ${PROJECT_SOURCE_DIR}/tools/make-zip.py)
if(NOT Python3_FOUND AND (WIN32 OR KALENDO_MSDOS_IMAGE))
    message(FATAL_ERROR "python3 writes the Windows and FreeDOS zips: apt-get install python3")
endif()

# A text file with CR LF line ends, made when the build runs, so that an edit
# reaches the packages: Output from Input.
function(add_dos_text Output Input)
    add_custom_command(OUTPUT ${Output}
        COMMAND ${CMAKE_COMMAND} -DInput=${Input} -DOutput=${Output}
                -P ${PROJECT_SOURCE_DIR}/packaging/crlf.cmake
        DEPENDS ${Input} ${PROJECT_SOURCE_DIR}/packaging/crlf.cmake VERBATIM)
endfunction()
