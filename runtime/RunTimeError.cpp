// The run-time error report.

#include "RunTimeError.hpp"

#include "Platform.hpp"
#include "ProcessLifecycle.hpp"

#include <algorithm>

namespace kalendo {
namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view NumberedTemplate = "Error 00 occurred";
constexpr std::size_t NumberedDigitsAt = 6;  // where "00" stands in the template
constexpr std::string_view UnprintableText = "Unprintable error";
constexpr std::string_view InternalText = "Internal error";
constexpr std::string_view LocationJoin = " in ";
constexpr std::string_view ModuleWord = "module ";
constexpr std::string_view ModuleName = "KALENDO ";  // padded to 8 bytes
constexpr std::string_view AddressWord = " at address ";
constexpr std::string_view HexDigits = "0123456789ABCDEF";

// Internal codes in this range leave out " in "; from the next one up, no location is shown.
constexpr RunTimeErrorCode FirstWithoutJoin = 0x9400;
constexpr RunTimeErrorCode FirstWithoutLocation = 0x9800;

class ReportWriter {
public:
    explicit ReportWriter(std::array<char, ErrorReportCapacity>& Buffer) : Buffer(Buffer) {}
    void append(std::string_view Text) {
        std::copy(Text.begin(), Text.end(), Buffer.begin() + static_cast<std::ptrdiff_t>(Length));
        Length += Text.size();
    }
    void appendHex(std::uint16_t Value) {
        for (int Shift = 12; Shift >= 0; Shift -= 4) {
            Buffer[Length++] = HexDigits[(Value >> Shift) & 0xFU];
        }
    }
    [[nodiscard]] std::string_view text() const { return {Buffer.data(), Length}; }

private:
    std::array<char, ErrorReportCapacity>& Buffer;
    std::size_t Length = 0;
};

bool isPrintable(RunTimeErrorCode Code) {
    return std::find(PrintableErrorNumbers.begin(), PrintableErrorNumbers.end(), Code) !=
           PrintableErrorNumbers.end();
}

}  // namespace

std::string_view formatRunTimeErrorReport(RunTimeErrorCode Code, ErrorLocation Location,
                                          std::array<char, ErrorReportCapacity>& Buffer) {
    ReportWriter Report(Buffer);
    Report.append(LineEnd);
    if (Code >= InternalFailure) {
        Report.append(InternalText);
    } else if (isPrintable(Code)) {
        Report.append(NumberedTemplate.substr(0, NumberedDigitsAt));
        Report.append({&HexDigits[Code / 10], 1});
        Report.append({&HexDigits[Code % 10], 1});
        Report.append(NumberedTemplate.substr(NumberedDigitsAt + 2));
    } else {
        Report.append(UnprintableText);
    }
    if (Code < FirstWithoutLocation) {
        if (Code < FirstWithoutJoin) {
            Report.append(LocationJoin);
        }
        Report.append(ModuleWord);
        Report.append(ModuleName);
        Report.append(AddressWord);
        Report.appendHex(Location.Segment);
        Report.append(":");
        Report.appendHex(Location.Offset);
    }
    Report.append(LineEnd);
    return Report.text();
}

void reportRunTimeError(RunTimeErrorCode Code, ErrorLocation Location) {
    std::array<char, ErrorReportCapacity> Buffer{};
    const std::array<std::string_view, 1> Report{formatRunTimeErrorReport(Code, Location, Buffer)};
    // Where standard output refuses the report, standard error still shows it.
    if (platform::writePieces(platform::StandardStream::Output, Report) !=
        platform::WriteOutcome::Written) {
        platform::writePieces(platform::StandardStream::Error, Report);
    }
    endAfterRunTimeError();
}

// Kept out of line, so that its return address is its caller's.
[[gnu::noinline]] void raiseRunTimeError(RunTimeErrorCode Code) {
    const std::uintptr_t Offset = platform::imageOffset(__builtin_return_address(0));
    reportRunTimeError(Code, {static_cast<std::uint16_t>(Offset >> 16U),
                              static_cast<std::uint16_t>(Offset & 0xFFFFU)});
}

}  // namespace kalendo
