# Makes the Debian package from the build in a scratch folder and checks that
# it holds exactly the program, its compressed manual page, the copyright file
# and the compressed changelog (and, for a static build, the lintian override
# and the notice of the libraries linked in, with its Built-Using line), with
# its metadata, and for a static build a copyright file that carries the
# notice; where lintian is installed, anything it reports fails, pedantic
# findings included, and for a static build informational and experimental ones.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${STAGE}"
                RESULT_VARIABLE Status OUTPUT_QUIET)
file(GLOB Packages "${STAGE}/*.deb")
if(NOT Status EQUAL 0 OR NOT Packages)
    message(FATAL_ERROR "cpack made no package: ${Status}")
endif()
execute_process(COMMAND "${DPKG_DEB}" --contents ${Packages} OUTPUT_VARIABLE Contents)
string(REGEX MATCHALL "\\./[^\n]*[^/\n]\n" Files "${Contents}")
string(REPLACE "\n" "" Files "${Files}")
string(REPLACE "./" "" Files "${Files}")
list(SORT Files)
# The README's list, which is the static program's package, kalendo-static: a
# dynamic build's package, kalendo-shared, has its documents under its own
# name and neither the notice of the libraries linked in nor the override.
include(${CMAKE_CURRENT_LIST_DIR}/DocumentedFiles.cmake)
kalendo_documented_files("${README}" deb Wanted)
string(FIND "${Contents}" "lintian/overrides/kalendo" Override)
if(Override LESS 0)
    list(REMOVE_ITEM Wanted usr/share/doc/kalendo-static/THIRD-PARTY usr/share/lintian/overrides/kalendo-static)
    list(TRANSFORM Wanted REPLACE "/kalendo-static/" "/kalendo-shared/")
else()
    execute_process(COMMAND "${DPKG_DEB}" --fsys-tarfile ${Packages} COMMAND tar -xOf - ./usr/share/doc/kalendo-static/THIRD-PARTY
                    OUTPUT_VARIABLE Notice)
    if(NOT Notice MATCHES "\nBuilt-Using: [^\n]*glibc[^\n]*\n")
        message(FATAL_ERROR "the notice names no C library it was built using:\n${Notice}")
    endif()
    execute_process(COMMAND "${DPKG_DEB}" --fsys-tarfile ${Packages} COMMAND tar -xOf - ./usr/share/doc/kalendo-static/copyright
                    OUTPUT_VARIABLE Copyright)
    # The program's own stanza, with the licences of what it holds, each given.
    foreach(Stanza "\nFiles: usr/bin/kalendo\n([^\n]+\n)*License: Expat and LGPL-2.1\\+ and GPL-3\\+ with GCC-exception\n"
                   "\n\nLicense: LGPL-2.1\\+\n" "\n\nLicense: GPL-3\\+ with GCC-exception\n" "\n\nLicense: Expat\n")
        if(NOT Copyright MATCHES "${Stanza}")
            message(FATAL_ERROR "the copyright file lacks the stanza ${Stanza}:\n${Copyright}")
        endif()
    endforeach()
    # A statically linked package names the sources it holds parts of.
    execute_process(COMMAND "${DPKG_DEB}" --field ${Packages} Built-Using OUTPUT_VARIABLE BuiltUsing)
    if(NOT BuiltUsing MATCHES "^glibc \\(= [^)]+\\), gcc-[0-9]+ \\(= [^)]+\\)\n$")
        message(FATAL_ERROR "the package's Built-Using field is \"${BuiltUsing}\"")
    endif()
endif()
if(NOT Files STREQUAL Wanted)
    message(FATAL_ERROR "the package holds:\n${Files}\nwanted:\n${Wanted}")
endif()
execute_process(COMMAND "${DPKG_DEB}" --field ${Packages} Package Section Maintainer OUTPUT_VARIABLE Fields)
string(FIND "${Fields}" "Package: kalendo-" At)
if(At LESS 0)
    message(FATAL_ERROR "unexpected metadata:\n${Fields}")
endif()
if(LINTIAN)
    # The package users download (the static build's) at every level lintian
    # has; a package of another build (a sanitizer's, say) at the levels that
    # concern packaging, since its hardening is the build's own business.
    set(Levels error,warning,pedantic)
    set(Shown "")
    if(Override GREATER -1)
        set(Levels error,warning,info,pedantic,experimental)
        set(Shown -I -E)
    endif()
    execute_process(COMMAND "${LINTIAN}" --pedantic ${Shown} --fail-on ${Levels} ${Packages}
                    RESULT_VARIABLE Status OUTPUT_VARIABLE Findings ERROR_VARIABLE Findings)
    message("lintian: ${Findings}")
    if(NOT Status EQUAL 0)
        message(FATAL_ERROR "lintian reports findings")
    endif()
endif()
