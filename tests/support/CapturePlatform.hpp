#pragma once
// A platform layer for running the program's flow inside a test process: what
// it writes is collected, its environment is set by the test, and the end of
// the process is an exception that the test catches.

#include <optional>
#include <string>

namespace kalendo::testing {

// Thrown where the process would have ended.
struct ProcessEnded {
    int Status;
};

// Everything written to standard output and standard error since the last clear.
std::string& capturedOutput();
std::string& capturedErrors();

// The value of the NO87 entry, or none.
void setFloatingPointEntry(std::optional<std::string> Value);

}  // namespace kalendo::testing
