# The FreeDOS-style package holds the program, its two documents and its
# application description, and nothing else.
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${PACKAGE}" OUTPUT_VARIABLE Listing
                RESULT_VARIABLE Status)
string(REGEX REPLACE "[^\n]*/\n" "" Files "${Listing}")
string(REPLACE "\n" ";" Files "${Files}")
list(REMOVE_ITEM Files "")
list(SORT Files)
set(Wanted APPINFO/KALENDO.LSM BIN/KALENDO.COM DOC/KALENDO/KALENDO.TXT DOC/KALENDO/LICENSE.TXT)
if(NOT Status EQUAL 0 OR NOT Files STREQUAL Wanted)
    message(FATAL_ERROR "the package holds: ${Files}")
endif()
