# MS-DOS build: KALENDO.COM, a flat image at offset 100h of one 64 KB segment,
# in 16-bit real-mode code for an 80386 or later. g++ generates the code with
# no floating-point unit (the arithmetic is done in integers, so the answers
# are the same with or without a coprocessor) and GNU ld links it by
# platform/dos/freestanding/kalendo.ld, which each image target names as its
# own link option. Needs Debian's g++-multilib for the 32-bit headers.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
# This build's program runs on MS-DOS: the platform folder platform/dos.
set(KALENDO_PLATFORM dos)

set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
set(CMAKE_LINKER ld)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Two flags keep the compiler from assuming a hosted 32-bit system:
# -fno-delete-null-pointer-checks, because offset 0 of the segment is a real
# address (the program segment prefix, read through pointers); and
# -fno-tree-loop-distribute-patterns, because otherwise the compiler turns
# loops that copy or fill bytes into calls to memcpy and memset, which the
# image does not carry.
# Arguments go in registers (-mregparm=3), far shorter in 16-bit code; what
# assembly calls, or is written in it, keeps its arguments on the stack
# (AssemblyLinkage.hpp). The stack is kept aligned to 8 bytes at every call
# (as the assembly's calls keep it too): below that, every function that holds
# a 64-bit value on the stack realigns its own, some 20 bytes each.
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -mno-80387 -mlong-double-64 -ffreestanding -fno-exceptions -fno-rtti \
-fno-pic -fno-threadsafe-statics -fno-asynchronous-unwind-tables -fno-stack-protector \
-fno-delete-null-pointer-checks -fno-tree-loop-distribute-patterns -ffunction-sections \
-fdata-sections -mregparm=3 -mpreferred-stack-boundary=3")
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Os")
set(CMAKE_ASM_FLAGS_INIT "-m16")
# Linked as ELF, where the collection of unused sections works as it should,
# then written out as the flat image. The compiler drives the link, with no
# library of its own, so that code compiled for link-time optimisation is
# optimised there; its archives are written by the tools that index such code.
set(CMAKE_AR gcc-ar)
set(CMAKE_RANLIB gcc-ranlib)
set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_CXX_COMPILER> <FLAGS> -nostdlib -static -Wl,-m,elf_i386 -Wl,-z,noexecstack -Wl,--no-warn-rwx-segments -Wl,--build-id=none -Wl,--gc-sections -Wl,--orphan-handling=error <LINK_FLAGS> -Wl,-Map=<TARGET>.map -o <TARGET>.elf <OBJECTS> -Wl,--start-group <LINK_LIBRARIES> -Wl,--end-group"
    "objcopy -O binary <TARGET>.elf <TARGET>")
