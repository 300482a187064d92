# A build of this source tree for another system, made beside the hosted one
# by its toolchain file: the Windows programs (MinGW-w64) and the MS-DOS image.
# The hosted build's flags from the environment do not belong in it; it builds
# the test programs where the hosted build has tests, and its warnings are
# errors where the hosted build's are. The rest of the arguments go to
# ExternalProject_Add.
include_guard(GLOBAL)
include(ExternalProject)
function(kalendo_sub_build Name Toolchain BuildType BinaryDir)
    ExternalProject_Add(${Name}
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${BinaryDir}
        CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env --unset=CXXFLAGS --unset=CPPFLAGS --unset=LDFLAGS
                          ${CMAKE_COMMAND} -G ${CMAKE_GENERATOR} -S <SOURCE_DIR> -B <BINARY_DIR>
                          -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/${Toolchain}
                          -DCMAKE_BUILD_TYPE=${BuildType} -DBUILD_TESTING=${BUILD_TESTING}
                          -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
        BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR>
        BUILD_ALWAYS ON
        ${ARGN})
endfunction()
