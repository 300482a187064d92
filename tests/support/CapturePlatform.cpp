/*
 * Stands in for the platform functions with three variables private to the file. What the program
 * writes is appended to Output or Errors, the NO87 lookup answers from FloatingPointEntry, and
 * exitProcess throws so that control unwinds to the test. Nothing here resets the variables, so a
 * test clears and sets them before each run.
 */
#include "CapturePlatform.hpp"

#include "platform/Platform.hpp"

namespace kalendo::testing {
namespace {

std::string Output;
std::string Errors;
std::optional<std::string> FloatingPointEntry;

}  // namespace

std::string& capturedOutput() {
    return Output;
}
std::string& capturedErrors() {
    return Errors;
}
void setFloatingPointEntry(std::optional<std::string> Value) {
    FloatingPointEntry = std::move(Value);
}

}  // namespace kalendo::testing

namespace kalendo::platform {

CommandTail commandTail(int, char**) {
    return {};
}

std::optional<std::string_view> environmentValue(std::string_view Prefix) {
    if (Prefix != "NO87=" || !testing::FloatingPointEntry) {
        return std::nullopt;
    }
    // A view into the stored entry: the next setFloatingPointEntry invalidates it.
    return std::string_view(*testing::FloatingPointEntry);
}

void takeOverInterrupts(FaultReport) {}

bool isConsole(StandardStream) {
    return false;
}

WriteOutcome writeBytes(StandardStream Stream, std::string_view Bytes) {
    std::string& Target = Stream == StandardStream::Error ? testing::Errors : testing::Output;
    Target.append(Bytes);
    return Written;
}

void waitForKey() {}

void exitProcess(int Status) {
    throw testing::ProcessEnded{Status};
}

ErrorLocation codeLocation(const void* CodeAddress) {
    const auto Address = reinterpret_cast<std::uintptr_t>(CodeAddress);
    // 0x12345678 gives 0x1234, then 0x5678; higher bits are dropped.
    return {static_cast<std::uint16_t>(Address >> 16U), static_cast<std::uint16_t>(Address)};
}

}  // namespace kalendo::platform
