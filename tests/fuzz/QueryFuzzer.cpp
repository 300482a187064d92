// The whole query in process: an arbitrary command tail and NO87 value must
// give exactly the bytes of the reference model, and never a run-time error.
//
// Input: one byte that says whether NO87 is set, its value up to the first NUL,
// then the command tail.

#include "app/MainRoutine.hpp"
#include "runtime/ProcessStart.hpp"
#include "tests/support/CapturePlatform.hpp"
#include "tests/support/QueryReference.hpp"
#include "tests/support/TextTail.hpp"

#include <cstdio>
#include <cstdlib>

namespace {

// A fixed screen as the tests expect it (tests/expected), read once.
std::string expectedScreen(const char* Name) {
    const std::string Path = std::string(KALENDO_EXPECTED_DIR) + "/" + Name;
    std::FILE* const File = std::fopen(Path.c_str(), "rb");
    if (File == nullptr) {
        std::perror(Path.c_str());
        std::abort();
    }
    std::string Text;
    char Buffer[1024];
    for (std::size_t Got; (Got = std::fread(Buffer, 1, sizeof Buffer, File)) > 0;) {
        Text.append(Buffer, Got);
    }
    std::fclose(File);
    return Text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    using namespace kalendo::testing;
    static const std::string Help = expectedScreen("help-screen.txt");
    static const std::string Error = expectedScreen("error-block.txt");
    if (Size == 0) {
        return 0;
    }
    const std::string_view Input(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    std::optional<std::string> Entry;
    std::string_view Tail = Input;
    if ((Data[0] & 1U) != 0) {
        const std::size_t End = std::min(Input.find('\0'), Input.size());
        Entry = std::string(Input.substr(0, End));
        Tail = Input.substr(std::min(End + 1, Input.size()));
    }
    setFloatingPointEntry(Entry);
    capturedOutput().clear();
    try {
        kalendo::startProgram(0, nullptr);
        kalendo::answerQuery(TextTail(Tail).tail());
    } catch (const ProcessEnded& Ended) {
        std::fprintf(stderr, "run-time error, status %d: %s\n", Ended.Status,
                     capturedOutput().c_str());
        std::abort();
    }
    if (capturedOutput() != referenceOutput(Tail, Entry, Help, Error)) {
        std::fprintf(stderr, "wrote:\n%s\nexpected:\n%s\n", capturedOutput().c_str(),
                     referenceOutput(Tail, Entry, Help, Error).c_str());
        std::abort();
    }
    return 0;
}
