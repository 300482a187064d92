#pragma once
// What the compilers that build the program say each in their own words, said
// once here for the floors above, each with its fallback where a compiler or
// its target lacks the word.

#include <cfloat>
#include <new>

namespace kalendo {

// The place the current function returns to, for a report to name; a null
// pointer where the target keeps no code address a program can read
// (WebAssembly). KALENDO_KEPT_OUT_OF_LINE keeps a function that asks it from
// being inlined into its caller, whose return address it would then be.
#if defined(__wasm__)
#define KALENDO_RETURN_ADDRESS() nullptr
#else
#define KALENDO_RETURN_ADDRESS() __builtin_return_address(0)
#endif
#if __has_cpp_attribute(gnu::noinline)
#define KALENDO_KEPT_OUT_OF_LINE [[gnu::noinline]]
#else
#define KALENDO_KEPT_OUT_OF_LINE
#endif

// The widest floating-point type with a 64-bit significand, where the
// compiler has one (the x87's extended format); else double.
#if LDBL_MANT_DIG == 64
using ExtendedFloat = long double;
#else
using ExtendedFloat = double;
#endif

// Runs Pass. Where the build has exceptions, one that escapes it goes to
// OnExhaustedMemory (std::bad_alloc) or to OnOther; neither returns. Built
// without them, every failure is handled where it happens.
template <typename Body, typename ExhaustedMemory, typename Other>
void runCatching(Body Pass, ExhaustedMemory OnExhaustedMemory, Other OnOther) {
#if defined(__cpp_exceptions)
    try {
        Pass();
    } catch (const std::bad_alloc&) {
        OnExhaustedMemory();
    } catch (...) {
        OnOther();
    }
#else
    (void)OnExhaustedMemory;
    (void)OnOther;
    Pass();
#endif
}

}  // namespace kalendo
