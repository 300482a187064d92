#pragma once
// The one-line report that names a run-time error: its texts and their layout.

#include "LineEnd.hpp"
#include "RunTimeErrorCode.hpp"
#include "TextWriter.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kalendo {

namespace report {

// The numbered errors whose report shows the number.
constexpr std::array<std::uint8_t, 43> PrintableErrorNumbers{
    2,  3,  4,  5,  6,  7,  9,  10, 11, 13, 14, 16, 19, 20, 24, 25, 27, 40, 50, 51, 52, 53,
    54, 55, 56, 57, 58, 59, 61, 62, 63, 64, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 80};

// The template holds two digits for the number.
static_assert(std::all_of(PrintableErrorNumbers.begin(), PrintableErrorNumbers.end(),
                          [](std::uint8_t Number) { return Number <= 99; }),
              "every printable number has two digits or fewer");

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

constexpr bool isPrintable(RunTimeErrorCode Code) {
    return std::find(PrintableErrorNumbers.begin(), PrintableErrorNumbers.end(), Code) !=
           PrintableErrorNumbers.end();
}

// Four upper-case hexadecimal digits of Value.
constexpr bool appendHex(TextWriter& Report, std::uint16_t Value) {
    bool Fits = true;
    for (int Shift = 12; Shift >= 0; Shift -= 4) {
        Fits = Fits && Report.append(HexDigits[(Value >> static_cast<unsigned>(Shift)) & 0xFU]);
    }
    return Fits;
}

constexpr bool appendErrorText(TextWriter& Report, RunTimeErrorCode Code) {
    if (Code >= InternalFailure) {
        return Report.append(InternalText);
    }
    if (!isPrintable(Code)) {
        return Report.append(UnprintableText);
    }
    return Report.append(NumberedTemplate.substr(0, NumberedDigitsAt)) &&
           Report.append(static_cast<char>('0' + Code / 10)) &&
           Report.append(static_cast<char>('0' + Code % 10)) &&
           Report.append(NumberedTemplate.substr(NumberedDigitsAt + 2));
}

constexpr bool appendLocation(TextWriter& Report, RunTimeErrorCode Code, ErrorLocation Location) {
    if (Code >= FirstWithoutLocation) {
        return true;
    }
    return (Code >= FirstWithoutJoin || Report.append(LocationJoin)) && Report.append(ModuleWord) &&
           Report.append(ModuleName) && Report.append(AddressWord) &&
           appendHex(Report, Location.Segment) && Report.append(':') &&
           appendHex(Report, Location.Offset);
}

}  // namespace report

// Room for the longest report: CR LF, "Error 00 occurred in module KALENDO  at
// address 0000:0000", CR LF (61 bytes).
constexpr std::size_t ErrorReportCapacity = 64;
static_assert(LineEnd.size() +
                      std::max({report::NumberedTemplate.size(), report::UnprintableText.size(),
                                report::InternalText.size()}) +
                      report::LocationJoin.size() + report::ModuleWord.size() +
                      report::ModuleName.size() + report::AddressWord.size() +
                      report::LocationDigits + LineEnd.size() <=
                  ErrorReportCapacity,
              "the longest report fits its buffer");

// Lays out the report of Code at Location in Buffer: CR LF, the error text, the
// location, CR LF. Returns its bytes.
constexpr std::string_view formatRunTimeErrorReport(RunTimeErrorCode Code, ErrorLocation Location,
                                                    std::span<char, ErrorReportCapacity> Buffer) {
    TextWriter Report(Buffer);
    const bool Fits = Report.append(LineEnd) && report::appendErrorText(Report, Code) &&
                      report::appendLocation(Report, Code, Location) && Report.append(LineEnd);
    // The capacity holds the longest report, as asserted above.
    return Fits ? Report.text() : std::string_view{};
}

}  // namespace kalendo
