// The run-time error report.

#include "RunTimeError.hpp"

#include "ProcessEnd.hpp"
#include "base/RunTimeErrorReport.hpp"
#include "platform/CompilerWords.hpp"
#include "platform/Platform.hpp"

#include <array>
#include <string_view>

namespace kalendo {

void reportRunTimeError(RunTimeErrorCode Code, ErrorLocation Location) {
    std::array<char, ErrorReportCapacity> Buffer{};
    const std::string_view Report = formatRunTimeErrorReport(Code, Location, Buffer);
    // Where standard output refuses the report, standard error still shows it
    // (README: Departures).
    if (platform::writeBytes(platform::StandardStream::Output, Report) != platform::Written) {
        (void)platform::writeBytes(platform::StandardStream::Error, Report);
    }
    endAfterRunTimeError();
}

// Kept out of line, so that its return address is its caller's: the place
// execution would have gone on from. A divide error on MS-DOS names the
// division itself instead, as the processor reports it (DosEntryPoints.cpp).
KALENDO_KEPT_OUT_OF_LINE void raiseRunTimeError(RunTimeErrorCode Code) {
    reportRunTimeError(Code, platform::codeLocation(KALENDO_RETURN_ADDRESS()));
}

}  // namespace kalendo
