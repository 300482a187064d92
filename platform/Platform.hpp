#pragma once
// The operating system beneath the run-time services: everything they ask of
// it. Each platform (posix/, windows/, dos/) has its own implementation, chosen
// when the program is linked.

#include "CommandTail.hpp"
#include "base/RunTimeErrorCode.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kalendo::platform {

// The standard streams, by the numbers the systems give them: the POSIX file
// descriptors and the MS-DOS handles, which the platforms take them as, and
// the Windows standard handles they are mapped to.
enum class StandardStream : std::uint8_t { Input = 0, Output = 1, Error = 2 };

// What a write ends with: every byte written, or the run-time error that the
// system's refusal raises; a type of its own, so that neither a count of bytes
// nor a bare code can pass for it.
class WriteOutcome {
public:
    static constexpr WriteOutcome written() { return WriteOutcome(0); }
    // Error: the run-time error the refusal raises, never 0.
    static constexpr WriteOutcome refused(RunTimeErrorCode Error) { return WriteOutcome(Error); }

    // The run-time error of a refusal; 0 when every byte was written.
    [[nodiscard]] constexpr RunTimeErrorCode error() const { return Error; }
    friend constexpr bool operator==(WriteOutcome, WriteOutcome) = default;

private:
    constexpr explicit WriteOutcome(RunTimeErrorCode Code) : Error(Code) {}
    RunTimeErrorCode Error;
};
constexpr WriteOutcome Written = WriteOutcome::written();

// Keys typed before the key prompt could be read are thrown away after this
// pause. MS-DOS counts it out as a busy countdown, as the program always has:
// its one clock, the BIOS tick of 55 ms, is too coarse to time it.
constexpr unsigned KeyPauseMilliseconds = 50;

// The bytes typed after the program's name, from the process arguments or from
// wherever else the system keeps them.
CommandTail commandTail(int ArgumentCount, char** Arguments);

// The rest of the first environment entry that begins with Prefix, if any.
std::optional<std::string_view> environmentValue(std::string_view Prefix);

// The report that ends the run as run-time error Code at Location, handed down
// by the services above; it does not return.
using FaultReport = void (*)(RunTimeErrorCode Code, ErrorLocation Location);

// Makes the interrupt keys (Ctrl-C, Ctrl-Break) do nothing for the rest of the
// run and, where the system has them, turns processor traps, failing devices
// and exhausted memory into run-time errors, each ended through Report.
void takeOverInterrupts(FaultReport Report);

// True when Stream is an interactive terminal.
bool isConsole(StandardStream Stream);

// Hands every byte of Bytes to Stream, in one system call where the system
// takes them at once; returns once all are out or the system refused them.
WriteOutcome writeBytes(StandardStream Stream, std::string_view Bytes);

// Waits KeyPauseMilliseconds, discards pending keys, reads one key without echo
// and discards pending keys again; the terminal is left as it was found, on
// every path.
void waitForKey();

// Ends the process with Status and never returns: on MS-DOS at once, with what
// start-up took over put back; elsewhere through the C library's exit, which
// has nothing of the program's left to flush, since it keeps no buffer.
[[noreturn]] void exitProcess(int Status);

// The place in the program's code that CodeAddress names, as the report shows it.
ErrorLocation codeLocation(const void* CodeAddress);

}  // namespace kalendo::platform
