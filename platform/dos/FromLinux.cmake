# The MS-DOS build beside a Linux one that asks for it (KALENDO_MSDOS_IMAGE, the
# dos preset), in image/ with the MS-DOS toolchain: its images with the
# linker's maps and its FreeDOS package copied beside the Linux build's
# programs, and tested there (tests/): under DOSBox, on the DOS machine model
# and on FreeDOS under QEMU.
include_guard(GLOBAL)
option(KALENDO_MSDOS_IMAGE "Build KALENDO.COM and its FreeDOS package beside this build, with the MS-DOS toolchain, and test them under DOSBox, on the DOS machine model and on FreeDOS" OFF)
if(KALENDO_MSDOS_IMAGE)
    include(${PROJECT_SOURCE_DIR}/cmake/SubBuild.cmake)
    set(Copied KALENDO.COM KALENDO.COM.map KALENDO.ZIP)
    if(BUILD_TESTING)
        list(APPEND Copied KPROBE.COM KPROBE.COM.map)
    endif()
    list(TRANSFORM Copied PREPEND ${CMAKE_BINARY_DIR}/image/ OUTPUT_VARIABLE Built)
    list(TRANSFORM Copied PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE Beside)
    kalendo_sub_build(kalendo_dos_image dos-i386.cmake MinSizeRel ${CMAKE_BINARY_DIR}/image
        INSTALL_COMMAND ${CMAKE_COMMAND} -E copy ${Built} ${CMAKE_BINARY_DIR}
        BUILD_BYPRODUCTS ${Beside})
    if(BUILD_TESTING AND TARGET kalendo_test_support)
        add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests ${CMAKE_BINARY_DIR}/tests/dos)
    endif()
endif()
