# Every function with arguments that the MS-DOS assembly (platform/dos, *.S)
# calls, or that is written there, is declared with KALENDO_ASSEMBLY_LINKAGE:
# the compiled code passes arguments in registers, the assembly on the stack,
# and a declaration without it would fail only at run time. main is the one
# exception: Start.S sets its two arguments in registers.
file(GLOB_RECURSE Assembly "${SOURCE_DIR}/platform/dos/*.S")
file(GLOB_RECURSE Headers "${SOURCE_DIR}/platform/dos/*.hpp")
set(Declarations "")
foreach(Header IN LISTS Headers)
    file(READ "${Header}" Text)
    string(REGEX REPLACE "//[^\n]*" "" Text "${Text}")
    string(APPEND Declarations "${Text}\n")
endforeach()
set(Checked "")
foreach(File IN LISTS Assembly)
    file(READ "${File}" Text)
    string(REGEX REPLACE "//[^\n]*" "" Text "${Text}")
    string(REGEX MATCHALL "(calll?|\\.globl) +[A-Za-z_][A-Za-z0-9_]*" Uses "${Text}")
    foreach(Use IN LISTS Uses)
        string(REGEX REPLACE "^[^ ]+ +" "" Name "${Use}")
        # Labels of the file's own that are not global stay in assembly.
        if(Name STREQUAL "main" OR (Use MATCHES "^call" AND Text MATCHES "\n${Name}:"
                                     AND NOT Text MATCHES "\\.globl +${Name}\n"))
            continue()
        endif()
        string(REGEX MATCH "[^;{}]*[^A-Za-z0-9_]${Name}\\(([^;{]*)\\)[^;{]*;" Declaration
               "${Declarations}")
        set(Parameters "${CMAKE_MATCH_1}")
        if(NOT Declaration)
            if(Use MATCHES "^call")
                message(FATAL_ERROR "${Name}, which ${File} calls, is declared in no header of platform/dos")
            endif()
            continue()  # data, or a label no compiled code names
        endif()
        if(Parameters MATCHES "^ *$")
            continue()  # no arguments to pass either way
        endif()
        if(NOT Declaration MATCHES "KALENDO_ASSEMBLY_LINKAGE")
            message(FATAL_ERROR "${Name} is declared without KALENDO_ASSEMBLY_LINKAGE:${Declaration}")
        endif()
        list(APPEND Checked ${Name})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES Checked)
list(LENGTH Checked Count)
if(Count LESS 5)
    message(FATAL_ERROR "only ${Count} functions between assembly and the compiled code were found: ${Checked}")
endif()
message("declared with the assembly's convention: ${Checked}")
