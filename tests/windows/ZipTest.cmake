# cmake -DZIP=... -DWINE=... -DSTAGE=... -DEXPECTED=... -P ZipTest.cmake
# Unzips the Windows zip into a fresh folder as a user would and runs the
# program from there under Wine: the answer, the help screen and the error
# block, bytes and exit status; the guide and the licence in CR LF; the
# version resource in the program.
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/unpacked")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${ZIP}" WORKING_DIRECTORY "${STAGE}/unpacked"
                RESULT_VARIABLE Status)
file(GLOB Folder "${STAGE}/unpacked/*")
list(LENGTH Folder Folders)
if(NOT Status EQUAL 0 OR NOT Folders EQUAL 1 OR NOT IS_DIRECTORY "${Folder}")
    message(FATAL_ERROR "the zip does not unpack into one folder: ${Folder}")
endif()
file(GLOB Files RELATIVE "${Folder}" "${Folder}/*")
list(SORT Files)
if(NOT Files STREQUAL "LICENSE.TXT;README.TXT;kalendo.exe")
    message(FATAL_ERROR "the folder holds ${Files}")
endif()
foreach(Text README.TXT LICENSE.TXT)
    file(READ "${Folder}/${Text}" Bytes HEX)
    string(REGEX MATCH "(^|[^d])0a" BareLineFeed "${Bytes}")
    if(BareLineFeed)
        message(FATAL_ERROR "${Text} has a line end without CR")
    endif()
endforeach()
# The product name and version, as the resource holds them, in UTF-16.
file(READ "${Folder}/kalendo.exe" Image HEX)
foreach(Wanted "ProductVersion" "KALENDO - the day of the week")
    string(HEX "${Wanted}" Narrow)
    string(REGEX REPLACE "(..)" "\\100" Wide "${Narrow}")
    string(FIND "${Image}" "${Wide}" At)
    if(At LESS 0)
        message(FATAL_ERROR "the version resource lacks \"${Wanted}\"")
    endif()
endforeach()

file(READ "${EXPECTED}/help-screen.txt" Help HEX)
file(READ "${EXPECTED}/error-block.txt" Error HEX)
string(HEX " \r\n May 2, 1990 is a Wednesday.\r\n" Answer)
set(Runs "05/02/1990|${Answer}" "/H|${Help}" "13/02/1990|${Error}")
foreach(Run IN LISTS Runs)
    string(REPLACE "|" ";" Run "${Run}")
    list(GET Run 0 Argument)
    list(GET Run 1 Wanted)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env "WINEPREFIX=${STAGE}/prefix" WINEDEBUG=-all
                            "${WINE}" "${Folder}/kalendo.exe" "${Argument}"
                    OUTPUT_FILE "${STAGE}/output" RESULT_VARIABLE Status)
    file(READ "${STAGE}/output" Got HEX)
    if(NOT Status EQUAL 0 OR NOT Got STREQUAL Wanted)
        message(FATAL_ERROR "kalendo.exe ${Argument}: status ${Status}, wrote ${Got}")
    endif()
endforeach()
