#pragma once
// The runs a DOS shell's batch file can type, for the sessions that run
// KALENDO.COM under a DOS: every row of the process table that a batch line
// carries unchanged, and the error probe's reports. Each run's output goes to
// a file of its own and its exit status is read back with IF ERRORLEVEL.

#include "tests/support/ProcessCases.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kalendo::testing {

// One run in a session: the batch lines around it and what it should give.
struct DosCase {
    std::string Name;
    std::vector<std::string> Before;  // batch lines before the run (SET, VER SET)
    std::string Command;              // the run, without its redirection
    std::vector<std::string> After;   // batch lines that undo Before
    std::string Expected;             // the bytes; a regular expression when Pattern
    bool Pattern = false;
    int ExitStatus = 0;                // 0 or 255
    std::optional<ProcessCase> Row{};  // the table's row, whose bytes are the expected ones
    // The run writes its own status after its output, as "=" and two
    // hexadecimal digits, in place of the batch file's IF ERRORLEVEL.
    bool StatusWritten = false;
};

// The shell's quoting characters: a text that holds one of them an odd number
// of times cannot be typed.
struct ShellRules {
    std::string Quotes = "\"";
};

// Every typable row of the process tables, and a NO87 echo before the error
// block, with the program typed as Program.
std::vector<DosCase> processRowCases(const ShellRules& Rules, const std::string& Program);

// The error probe's reports, with the probe typed as Probe.
std::vector<DosCase> probeCases(const std::string& Probe);

// The report's location, as a regular expression.
extern const std::string ReportLocation;

// The files of the run numbered Index in Folder: O for its output, A and B for its status.
std::string sessionFile(const std::string& Folder, char Kind, std::size_t Index);

// The batch lines of Cases, each run's files named in the DOS folder DosFolder
// ("" for the current one, or as "C:\\R\\"); with a Marker, each run is first
// announced at the console as the marker and its number.
std::string batchLines(const std::vector<DosCase>& Cases, const std::string& DosFolder,
                       const std::string& Marker = "");

// The batch lines that leave the status of the run numbered Index in DosFolder.
std::string statusLines(const std::string& DosFolder, std::size_t Index);

// The smallest block, in paragraphs from the prefix on, that DOS loads Image into:
// the prefix, the image and the zero word on the stack.
std::uint16_t smallestBlock(const std::string& Image);

// The value of the linker's symbol Name in the map Map; none when it does not say.
std::optional<std::uint32_t> mapSymbol(const std::string& Map, const std::string& Name);

// Waits for the emulator Child to end, calling EachTick meanwhile; true when it
// ended in Seconds with a status Accepted takes, else it is killed.
bool endsWithin(pid_t Child, int Seconds, const std::function<bool(int)>& Accepted,
                const std::function<void()>& EachTick = {});

// Checks the run numbered Index, read back from the session folder Folder.
void expectRun(const DosCase& Case, const std::string& Folder, std::size_t Index);

}  // namespace kalendo::testing
