# The Debian source package's own files name the project's address as the
# build does (KALENDO_MAINTAINER, set once in the top CMakeLists.txt): its
# maintainer in debian/control, its upstream contact in debian/copyright.
foreach(Field "debian/control:Maintainer" "debian/copyright:Upstream-Contact")
    string(REPLACE ":" ";" Parts "${Field}")
    list(GET Parts 0 File)
    list(GET Parts 1 Name)
    file(STRINGS "${SOURCE_DIR}/${File}" Lines REGEX "^${Name}: ")
    if(NOT Lines STREQUAL "${Name}: ${MAINTAINER}")
        message(FATAL_ERROR "${File} says \"${Lines}\"; the build names \"${MAINTAINER}\"")
    endif()
endforeach()
message(STATUS "debian/control and debian/copyright name ${MAINTAINER}")
