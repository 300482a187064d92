#include "CapturePlatform.hpp"

#include "Platform.hpp"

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
    return std::string_view(*testing::FloatingPointEntry);
}

void ignoreInterruptKeys() {}

bool isConsole(StandardStream) {
    return false;
}

WriteOutcome writePieces(StandardStream Stream, std::span<const std::string_view> Pieces) {
    std::string& Target = Stream == StandardStream::Error ? testing::Errors : testing::Output;
    for (const std::string_view Piece : Pieces) {
        Target.append(Piece);
    }
    return WriteOutcome::Written;
}

void waitForKey() {}

void exitProcess(int Status) {
    throw testing::ProcessEnded{Status};
}

std::uintptr_t imageOffset(const void* CodeAddress) {
    return reinterpret_cast<std::uintptr_t>(CodeAddress) & 0xFFFFFFFFU;
}

}  // namespace kalendo::platform
