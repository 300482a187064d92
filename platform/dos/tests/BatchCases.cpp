/*
 * Builds runs that a DOS batch file types and checks what they left on disk. processRowCases and
 * probeCases make the lists of runs; batchLines writes a list as batch lines that redirect each
 * run's output and leave marker files for its exit status. Once the emulator has ended, which
 * endsWithin waits for, expectRun reads the files back. Writing and checking are tied by
 * sessionFile's names and by a run's position in the list, so both must use the same list.
 */
#include "BatchCases.hpp"

#include "tests/support/ChildProcess.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <regex>
#include <sys/wait.h>
#include <thread>

namespace kalendo::testing {
namespace {

std::string joined(const std::vector<std::string>& Words) {
    std::string Text;
    for (std::size_t Index = 0; Index < Words.size(); ++Index) {
        Text += (Index > 0 ? " " : "") + Words[Index];
    }
    return Text;
}

// What a batch line can carry to the program unchanged: printable ASCII, no
// redirection or batch-variable character, quotes in pairs, and no blank
// at the end, which the shell trims (before a redirection, and from a value that
// SET sets).
bool typable(const std::string& Text, const ShellRules& Rules) {
    for (const char Byte : Text) {
        const auto Code = static_cast<unsigned char>(Byte);
        if (Code < 0x20 || Code > 0x7E ||
            std::string_view("<>|%").find(Byte) != std::string::npos) {
            return false;
        }
    }
    for (const char Quote : Rules.Quotes) {
        if (std::count(Text.begin(), Text.end(), Quote) % 2 != 0) {
            return false;
        }
    }
    // The search comes first for the sake of an empty text, on which back() is undefined. A text
    // of blanks alone counts as typable; "x " does not.
    const bool TrailingBlank =
        Text.find_first_not_of(' ') != std::string::npos && Text.back() == ' ';
    return !TrailingBlank && Text.size() <= 120;
}

// A row of the process table as a batch line, or none when it cannot be typed.
// SET takes a name in upper case only, so only such entries can be set.
std::optional<DosCase> fromProcessCase(const std::string& Table, const ProcessCase& Case,
                                       const ShellRules& Rules, const std::string& Program) {
    const std::string Tail = joined(Case.Arguments);
    if (Case.TwoEntriesOfOneName || !typable(Tail, Rules)) {
        return std::nullopt;
    }
    DosCase Run{Table + "_" + Case.Name,
                {},
                Program + (Tail.empty() ? "" : " " + Tail),
                {},
                "",
                false,
                0,
                Case};
    for (const std::string& Entry : Case.Environment) {
        const std::size_t Equals = Entry.find('=');
        const std::string Name = Entry.substr(0, Equals);
        // typable runs before islower and leaves only bytes 20h to 7Eh, which islower can take; a
        // negative char would be undefined there. PATH is refused because the SET that undoes the
        // entry would clear the shell's own.
        if (Equals == std::string::npos || Name == "PATH" || !typable(Entry, Rules) ||
            std::any_of(Name.begin(), Name.end(), [](char Byte) { return std::islower(Byte); })) {
            return std::nullopt;
        }
        Run.Before.push_back("SET " + Entry);
        Run.After.push_back("SET " + Name + "=");
    }
    return Run;
}

}  // namespace

const std::string ReportLocation = "module KALENDO  at address [0-9A-F]{4}:[0-9A-F]{4}";

std::vector<DosCase> processRowCases(const ShellRules& Rules, const std::string& Program) {
    std::vector<DosCase> Cases;
    // Gives SET NO87=on, then the program with x, then SET NO87=, under the name
    // Dos_EchoBeforeTheErrorBlock.
    const ProcessCase EchoThenError{
        "EchoBeforeTheErrorBlock", {"x"}, {"NO87=on"}, Block::Error, "", "on"};
    std::vector<ProcessTable> Tables{{"Dos", {EchoThenError}}};
    for (ProcessTable& Table : processTables()) {
        Tables.push_back(std::move(Table));
    }
    for (const ProcessTable& Table : Tables) {
        for (const ProcessCase& Row : Table.Cases) {
            // Rows that cannot be typed are dropped without a trace, so a run's index is its place
            // in this result, not in the tables.
            if (auto Run = fromProcessCase(Table.Name, Row, Rules, Program)) {
                Cases.push_back(std::move(*Run));
            }
        }
    }
    return Cases;
}

std::vector<DosCase> probeCases(const std::string& Probe) {
    // The first three expect a regular expression, because the address in the report depends on
    // where DOS loads the probe; the last has no address and is compared byte for byte.
    return {{"Dos_ReportOfError6",
             {},
             Probe + " 6",
             {},
             "\r\nError 06 occurred in " + ReportLocation + "\r\n",
             true,
             255},
            {"Dos_ReportFollowsTheLinesWritten",
             {},
             Probe + " 11 first second",
             {},
             "first\r\nsecond\r\n\r\nError 11 occurred in " + ReportLocation + "\r\n",
             true,
             255},
            {"Dos_UnprintableError",
             {},
             Probe + " 81",
             {},
             "\r\nUnprintable error in " + ReportLocation + "\r\n",
             true,
             255},
            {"Dos_InternalErrorWithoutLocation",
             {},
             Probe + " 0x9800",
             {},
             "\r\nInternal error\r\n",
             false,
             255}};
}

std::string sessionFile(const std::string& Folder, char Kind, std::size_t Index) {
    char Name[32];
    // Index 7 of kind O gives O0007.TXT. Four digits are the least, and up to seven still fit the
    // eight characters of a DOS name.
    std::snprintf(Name, sizeof Name, "%c%04zu.TXT", Kind, Index);
    return Folder + "/" + Name;
}

namespace {

std::string dosName(const std::string& DosFolder, char Kind, std::size_t Index) {
    return DosFolder + sessionFile("", Kind, Index).substr(1);
}

}  // namespace

std::string statusLines(const std::string& DosFolder, std::size_t Index) {
    // IF ERRORLEVEL N holds for a status of N or more: 0 leaves neither file, 1 to 254 leave A
    // alone, 255 leaves both. A missing file is read as no, so the session folder must hold no
    // files of an earlier session.
    return "IF ERRORLEVEL 1 ECHO X>" + dosName(DosFolder, 'A', Index) + "\r\n" +
           "IF ERRORLEVEL 255 ECHO X>" + dosName(DosFolder, 'B', Index) + "\r\n";
}

std::string batchLines(const std::vector<DosCase>& Cases, const std::string& DosFolder,
                       const std::string& Marker) {
    std::string Batch;
    for (std::size_t Index = 0; Index < Cases.size(); ++Index) {
        const DosCase& Case = Cases[Index];
        if (!Marker.empty()) {
            Batch += "ECHO " + Marker + std::to_string(Index) + "\r\n";
        }
        for (const std::string& Line : Case.Before) {
            Batch += Line + "\r\n";
        }
        Batch += Case.Command + ">" + dosName(DosFolder, 'O', Index) + "\r\n";
        if (!Case.StatusWritten) {
            Batch += statusLines(DosFolder, Index);
        }
        for (const std::string& Line : Case.After) {
            Batch += Line + "\r\n";
        }
    }
    return Batch;
}

std::uint16_t smallestBlock(const std::string& Image) {
    // Adding 15 rounds up to a full paragraph: an image of 1000 bytes needs 1258 bytes with prefix
    // and stack word, which gives 1273 / 16 = 79 paragraphs.
    return static_cast<std::uint16_t>((0x100 + Image.size() + 2 + 15) / 16);
}

std::optional<std::uint32_t> mapSymbol(const std::string& Map, const std::string& Name) {
    std::smatch Match;
    if (!std::regex_search(Map, Match, std::regex("0x([0-9a-f]+) +" + Name + " = "))) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(std::stoul(Match[1], nullptr, 16));
}

bool endsWithin(pid_t Child, int Seconds, const std::function<bool(int)>& Accepted,
                const std::function<void()>& EachTick) {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    int Status = 0;
    // waitpid gives 0 while the child runs. Status reaches Accepted undecoded, so Accepted has to
    // tell an exit from a signal.
    while (waitpid(Child, &Status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > Deadline) {
            kill(Child, SIGKILL);
            // Collects the killed child; without this wait it would stay a zombie.
            waitpid(Child, &Status, 0);
            return false;
        }
        if (EachTick) {
            EachTick();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Accepted(Status);
}

void expectRun(const DosCase& Case, const std::string& Folder, std::size_t Index) {
    std::string Output = fileBytes(sessionFile(Folder, 'O', Index)).value_or("");
    bool Nonzero = fileBytes(sessionFile(Folder, 'A', Index)).value_or("").starts_with("X");
    bool Highest = fileBytes(sessionFile(Folder, 'B', Index)).value_or("").starts_with("X");
    if (Case.StatusWritten) {
        std::smatch Status;
        ASSERT_TRUE(std::regex_search(Output, Status, std::regex("=([0-9A-F]{2})$")))
            << "no status after the output: " << Output;
        const auto Value = std::stoul(Status[1], nullptr, 16);
        Nonzero = Value != 0;
        Highest = Value == 255;
        // Status points into Output, so its digits are read before this cut. "first\r\n=0B" gives
        // 11, nonzero but not the highest, and leaves "first\r\n".
        Output.resize(Output.size() - 3);
    }
    if (Case.Pattern) {
        EXPECT_TRUE(std::regex_match(Output, std::regex(Case.Expected)))
            << ::testing::PrintToString(Output) << " does not match the row's pattern "
            << ::testing::PrintToString(Case.Expected);
    } else {
        EXPECT_EQ(Output, Case.Row ? expectedBytes(*Case.Row) : Case.Expected)
            << "expected: "
            << (Case.Row ? expectationSource(*Case.Row) : "the row's bytes (platform/dos/tests/)");
    }
    // A status from 1 to 254 becomes -1, which matches neither expected value.
    EXPECT_EQ(!Nonzero ? 0 : (Highest ? 255 : -1), Case.ExitStatus) << "-1: neither 0 nor 255";
}

}  // namespace kalendo::testing
