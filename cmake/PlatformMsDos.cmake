# MS-DOS: KALENDO.COM, and with the tests the error probe's KPROBE.COM, flat
# images linked by the linker script (platform/dos/freestanding/kalendo.ld) and
# kept small. From a Linux build that asks for them (KALENDO_MSDOS_IMAGE, the
# dos preset), that build, made beside it in image/ with the MS-DOS toolchain,
# and the FreeDOS package (packaging/dos/).
if(KALENDO_TARGET_MSDOS)
    # What keeps the images small, each measured on KALENDO.COM against the
    # step before (bytes; the answer's instructions on the DOS machine model):
    # -fomit-frame-pointer, since at -Os a 32-bit build keeps EBP for a frame
    # pointer (-512, -1,323); -malign-data=abi, data aligned as the ABI asks
    # rather than for a cache (-172, -24); link-time optimisation, the
    # compiler's helpers left out of it (platform/dos/CMakeLists.txt), since
    # their callers appear only as the code is made (-900, -233); -Oz
    # (-152, +101).
    set(ImageOptions -fomit-frame-pointer -malign-data=abi -flto -Oz)
    target_compile_options(kalendo_project_settings INTERFACE
                           $<$<COMPILE_LANGUAGE:CXX>:${ImageOptions}>)
    target_link_options(kalendo_project_settings INTERFACE ${ImageOptions})
    # Each image is named as MS-DOS runs it, laid out by the linker script, and
    # linked again when the script changes.
    set(LinkerScript ${PROJECT_SOURCE_DIR}/platform/dos/freestanding/kalendo.ld)
    set(Images kalendo KALENDO)
    if(BUILD_TESTING)
        list(APPEND Images kalendo_error_probe KPROBE)
    endif()
    while(Images)
        list(POP_FRONT Images Target Name)
        set_target_properties(${Target} PROPERTIES OUTPUT_NAME ${Name} SUFFIX .COM
                                                   LINK_DEPENDS ${LinkerScript})
        target_link_options(${Target} PRIVATE -T ${LinkerScript})
    endwhile()
elseif(KALENDO_MSDOS_IMAGE)
    # The images, copied beside this build's programs with the linker's maps.
    include(${PROJECT_SOURCE_DIR}/cmake/SubBuild.cmake)
    set(Copied KALENDO.COM KALENDO.COM.map)
    if(BUILD_TESTING)
        list(APPEND Copied KPROBE.COM KPROBE.COM.map)
    endif()
    list(TRANSFORM Copied PREPEND ${CMAKE_BINARY_DIR}/image/ OUTPUT_VARIABLE Built)
    list(TRANSFORM Copied PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE Beside)
    kalendo_sub_build(kalendo_dos_image dos-i386.cmake MinSizeRel ${CMAKE_BINARY_DIR}/image
        INSTALL_COMMAND ${CMAKE_COMMAND} -E copy ${Built} ${CMAKE_BINARY_DIR}
        BUILD_BYPRODUCTS ${Beside})
    add_subdirectory(packaging/dos)
endif()
