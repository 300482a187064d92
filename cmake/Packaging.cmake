# What every platform's packaging shares: the time every archive carries
# (SourceDateEpoch.cmake), the zip writer, and text files made with CR LF.
include_guard(GLOBAL)
include(${PROJECT_SOURCE_DIR}/cmake/SourceDateEpoch.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/LinkedLibraries.cmake)

# Python 3 writes the zips: every package but the Linux ones.
find_package(Python3 COMPONENTS Interpreter QUIET)
set(MakeZip ${PROJECT_SOURCE_DIR}/tools/make-zip.py)
if(NOT Python3_FOUND AND NOT KALENDO_PLATFORM STREQUAL "posix")
    message(FATAL_ERROR "python3 writes the ${KALENDO_PLATFORM} build's zip: apt-get install python3")
endif()

# Text and a rule of as many "=" under it: the title of a notice.
function(kalendo_title Out Text)
    string(LENGTH "${Text}" Length)
    string(REPEAT "=" ${Length} Rule)
    set(${Out} "${Text}\n${Rule}" PARENT_SCOPE)
endfunction()

# A text file with CR LF line ends, made when the build runs, so that an edit
# reaches the packages: Output from Input.
function(add_dos_text Output Input)
    add_custom_command(OUTPUT ${Output}
        COMMAND ${CMAKE_COMMAND} -DInput=${Input} -DOutput=${Output}
                -P ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
        DEPENDS ${Input} ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake VERBATIM)
endfunction()
