#pragma once
// The calling convention of every function that assembly calls and of every
// one written in assembly: all arguments on the stack, as the assembly reads
// and pushes them, whatever register convention (-mregparm) the compiled code
// uses among itself. A test checks that each such declaration carries it.

#define KALENDO_ASSEMBLY_LINKAGE __attribute__((regparm(0)))
