// The run-time error report.

#include "RunTimeError.hpp"

#include "ConsoleChannel.hpp"
#include "Platform.hpp"
#include "ProcessLifecycle.hpp"
#include "TextWriter.hpp"

#include <algorithm>

namespace kalendo {
namespace {

constexpr std::string_view NumberedTemplate = "Error 00 occurred";
constexpr std::size_t NumberedDigitsAt = 6;  // where "00" stands in the template
constexpr std::string_view UnprintableText = "Unprintable error";
constexpr std::string_view InternalText = "Internal error";
constexpr std::string_view LocationJoin = " in ";
constexpr std::string_view ModuleWord = "module ";
constexpr std::string_view ModuleName = "KALENDO ";  // padded to 8 bytes
constexpr std::string_view AddressWord = " at address ";
constexpr std::string_view HexDigits = "0123456789ABCDEF";
constexpr std::size_t LocationDigits = 9;  // "SSSS:OOOO"

// Internal codes in this range leave out " in "; from the next one up, no location is shown.
constexpr RunTimeErrorCode FirstWithoutJoin = 0x9400;
constexpr RunTimeErrorCode FirstWithoutLocation = 0x9800;

static_assert(LineEnd.size() +
                      std::max({NumberedTemplate.size(), UnprintableText.size(),
                                InternalText.size()}) +
                      LocationJoin.size() + ModuleWord.size() + ModuleName.size() +
                      AddressWord.size() + LocationDigits + LineEnd.size() <=
                  ErrorReportCapacity,
              "the longest report fits its buffer");

bool isPrintable(RunTimeErrorCode Code) {
    return std::find(PrintableErrorNumbers.begin(), PrintableErrorNumbers.end(), Code) !=
           PrintableErrorNumbers.end();
}

void appendHex(TextWriter& Report, std::uint16_t Value) {
    for (int Shift = 12; Shift >= 0; Shift -= 4) {
        Report.append(HexDigits[(Value >> static_cast<unsigned>(Shift)) & 0xFU]);
    }
}

void appendErrorText(TextWriter& Report, RunTimeErrorCode Code) {
    if (Code >= InternalFailure) {
        Report.append(InternalText);
    } else if (isPrintable(Code)) {
        // Every printable number has two digits or fewer.
        Report.append(NumberedTemplate.substr(0, NumberedDigitsAt));
        Report.append(static_cast<char>('0' + Code / 10));
        Report.append(static_cast<char>('0' + Code % 10));
        Report.append(NumberedTemplate.substr(NumberedDigitsAt + 2));
    } else {
        Report.append(UnprintableText);
    }
}

void appendLocation(TextWriter& Report, RunTimeErrorCode Code, ErrorLocation Location) {
    if (Code >= FirstWithoutLocation) {
        return;
    }
    if (Code < FirstWithoutJoin) {
        Report.append(LocationJoin);
    }
    Report.append(ModuleWord);
    Report.append(ModuleName);
    Report.append(AddressWord);
    appendHex(Report, Location.Segment);
    Report.append(':');
    appendHex(Report, Location.Offset);
}

}  // namespace

std::string_view formatRunTimeErrorReport(RunTimeErrorCode Code, ErrorLocation Location,
                                          std::span<char, ErrorReportCapacity> Buffer) {
    TextWriter Report(Buffer);
    Report.append(LineEnd);
    appendErrorText(Report, Code);
    appendLocation(Report, Code, Location);
    Report.append(LineEnd);
    return Report.text();
}

void reportRunTimeError(RunTimeErrorCode Code, ErrorLocation Location) {
    std::array<char, ErrorReportCapacity> Buffer{};
    const std::string_view Report = formatRunTimeErrorReport(Code, Location, Buffer);
    // Where standard output refuses the report, standard error still shows it.
    if (platform::writePieces(platform::StandardStream::Output, Report, {}) != platform::Written) {
        platform::writePieces(platform::StandardStream::Error, Report, {});
    }
    endAfterRunTimeError();
}

// Kept out of line, so that its return address is its caller's.
[[gnu::noinline]] void raiseRunTimeError(RunTimeErrorCode Code) {
    reportRunTimeError(Code, platform::codeLocation(__builtin_return_address(0)));
}

}  // namespace kalendo
