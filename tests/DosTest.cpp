// KALENDO.COM under DOSBox: every row of the process table that a batch line
// can type, with NO87 set by SET, and the cases only MS-DOS has (the refusal
// of MS-DOS 2.00, the error probe's report), all in one DOSBox session. Each
// run's output is redirected to a file of its own and its exit status read
// back with IF ERRORLEVEL; the session runs first, as a test of its own, and
// leaves those files in the session folder for the tests of the rows.

#include "ChildProcess.hpp"
#include "ProcessCases.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kalendo::testing {
namespace {

// The rows below print by their names.
using kalendo::testing::PrintTo;

// One run in the session: the batch lines around it and what it should give.
struct DosCase {
    std::string Name;
    std::vector<std::string> Before;  // batch lines before the run (SET, VER SET)
    std::string Command;              // the run, without its redirection
    std::vector<std::string> After;   // batch lines that undo Before
    std::string Expected;             // the bytes; a regular expression when Pattern
    bool Pattern = false;
    int ExitStatus = 0;                // 0 or 255
    std::optional<ProcessCase> Row{};  // the table's row, whose bytes are the expected ones
};

std::string expectedOf(const DosCase& Case) {
    return Case.Row ? expectedBytes(*Case.Row) : Case.Expected;
}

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
bool typable(const std::string& Text) {
    std::size_t Quotes = 0;
    for (const char Byte : Text) {
        const auto Code = static_cast<unsigned char>(Byte);
        if (Code < 0x20 || Code > 0x7E ||
            std::string_view("<>|%").find(Byte) != std::string::npos) {
            return false;
        }
        Quotes += Byte == '"' ? 1 : 0;
    }
    const bool TrailingBlank =
        Text.find_first_not_of(' ') != std::string::npos && Text.back() == ' ';
    return Quotes % 2 == 0 && !TrailingBlank && Text.size() <= 120;
}

// A row of the process table as a batch line, or none when it cannot be typed.
// SET takes a name in upper case only, so only such entries can be set.
std::optional<DosCase> fromProcessCase(const std::string& Table, const ProcessCase& Case) {
    const std::string Tail = joined(Case.Arguments);
    if (Case.TwoEntriesOfOneName || !typable(Tail)) {
        return std::nullopt;
    }
    DosCase Run{Table + "_" + Case.Name,
                {},
                "KALENDO" + (Tail.empty() ? "" : " " + Tail),
                {},
                "",
                false,
                0,
                Case};
    for (const std::string& Entry : Case.Environment) {
        const std::size_t Equals = Entry.find('=');
        const std::string Name = Entry.substr(0, Equals);
        if (Equals == std::string::npos || Name == "PATH" || !typable(Entry) ||
            std::any_of(Name.begin(), Name.end(), [](char Byte) { return std::islower(Byte); })) {
            return std::nullopt;
        }
        Run.Before.push_back("SET " + Entry);
        Run.After.push_back("SET " + Name + "=");
    }
    return Run;
}

const std::string ReportLocation = "module KALENDO  at address [0-9A-F]{4}:[0-9A-F]{4}";

std::vector<DosCase> dosCases() {
    std::vector<DosCase> Cases;
    const ProcessCase EchoThenError{
        "EchoBeforeTheErrorBlock", {"x"}, {"NO87=on"}, Block::Error, "", "on"};
    std::vector<ProcessTable> Tables{{"Dos", {EchoThenError}}};
    for (ProcessTable& Table : processTables()) {
        Tables.push_back(std::move(Table));
    }
    for (const ProcessTable& Table : Tables) {
        for (const ProcessCase& Row : Table.Cases) {
            if (auto Run = fromProcessCase(Table.Name, Row)) {
                Cases.push_back(std::move(*Run));
            }
        }
    }
    const std::string May2 = " \r\n May 2, 1990 is a Wednesday.\r\n";
    // MS-DOS 1 keeps no exit status: DOSBox shows 0 after the return through the prefix.
    Cases.push_back({"Dos_Version1ReturnsWritingNothing",
                     {"VER SET 1 0"},
                     "KALENDO /H",
                     {"VER SET 5 0"},
                     "",
                     false,
                     0});
    Cases.push_back({"Dos_Version200IsRefused",
                     {"VER SET 2 0"},
                     "KALENDO /H",
                     {"VER SET 5 0"},
                     "Internal errorInternal error",
                     false,
                     255});
    Cases.push_back({"Dos_Version209IsRefused",
                     {"VER SET 2 9"},
                     "KALENDO 05/02/1990",
                     {"VER SET 5 0"},
                     "Internal errorInternal error",
                     false,
                     255});
    Cases.push_back(
        {"Dos_Version210IsServed", {"VER SET 2 10"}, "KALENDO 05/02/1990", {"VER SET 5 0"}, May2});
    Cases.push_back({"Dos_ReportOfError6",
                     {},
                     "KPROBE 6",
                     {},
                     "\r\nError 06 occurred in " + ReportLocation + "\r\n",
                     true,
                     255});
    Cases.push_back({"Dos_ReportFollowsTheLinesWritten",
                     {},
                     "KPROBE 11 first second",
                     {},
                     "first\r\nsecond\r\n\r\nError 11 occurred in " + ReportLocation + "\r\n",
                     true,
                     255});
    Cases.push_back({"Dos_UnprintableError",
                     {},
                     "KPROBE 81",
                     {},
                     "\r\nUnprintable error in " + ReportLocation + "\r\n",
                     true,
                     255});
    Cases.push_back({"Dos_InternalErrorWithoutLocation",
                     {},
                     "KPROBE 0x9800",
                     {},
                     "\r\nInternal error\r\n",
                     false,
                     255});
    return Cases;
}

// The files of the run numbered Index: O for its output, A and B for its status.
std::string sessionFile(char Kind, std::size_t Index) {
    char Name[32];
    std::snprintf(Name, sizeof Name, "%c%04zu.TXT", Kind, Index);
    return std::string(KALENDO_DOS_SESSION_DIR) + "/C/" + Name;
}

void writeBatch(const std::vector<DosCase>& Cases, const std::string& Path) {
    std::ofstream Batch(Path, std::ios::binary);
    Batch << "@ECHO OFF\r\n";
    const auto name = [](const std::string& File) { return File.substr(File.rfind('/') + 1); };
    for (std::size_t Index = 0; Index < Cases.size(); ++Index) {
        const DosCase& Case = Cases[Index];
        for (const std::string& Line : Case.Before) {
            Batch << Line << "\r\n";
        }
        Batch << Case.Command << ">" << name(sessionFile('O', Index)) << "\r\n";
        Batch << "IF ERRORLEVEL 1 ECHO X>" << name(sessionFile('A', Index)) << "\r\n";
        Batch << "IF ERRORLEVEL 255 ECHO X>" << name(sessionFile('B', Index)) << "\r\n";
        for (const std::string& Line : Case.After) {
            Batch << Line << "\r\n";
        }
    }
}

// Runs DOSBox on the session folder; true when it ended by itself in time.
bool runDosBox(const std::string& Folder) {
    const pid_t Child = fork();
    if (Child == 0) {
        replaceProcess({KALENDO_DOSBOX_PATH, "-conf", Folder + "/dosbox.conf", "-noconsole"},
                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + Folder,
                        "PATH=/usr/bin:/bin"});
    }
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int Status = 0;
    while (waitpid(Child, &Status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > Deadline) {
            kill(Child, SIGKILL);
            waitpid(Child, &Status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

// Every case in one session, in the session folder mounted as C:.
TEST(DosSession, RunsEveryCase) {
    const std::string Folder = KALENDO_DOS_SESSION_DIR;
    const std::string Drive = Folder + "/C";
    ASSERT_EQ(std::system(("rm -rf '" + Folder + "' && mkdir -p '" + Drive + "'").c_str()), 0);
    for (const std::string Image : {"KALENDO.COM", "KPROBE.COM"}) {
        std::ofstream(Drive + "/" + Image, std::ios::binary)
            << fileBytes(std::string(KALENDO_DOS_DIR) + "/" + Image).value_or("");
    }
    writeBatch(dosCases(), Drive + "/RUN.BAT");
    std::ofstream(Folder + "/dosbox.conf")
        << "[cpu]\ncore=normal\ncycles=max\n[autoexec]\nmount c \"" << Drive
        << "\"\nc:\ncall RUN.BAT\nexit\n";
    EXPECT_TRUE(runDosBox(Folder)) << "DOSBox failed or did not end within two minutes";
}

class UnderDosBox : public ::testing::TestWithParam<DosCase> {};

TEST_P(UnderDosBox, WritesExactlyTheBytesWithItsStatus) {
    const DosCase& Case = GetParam();
    const std::vector<DosCase> Cases = dosCases();
    const auto Index = static_cast<std::size_t>(
        std::find_if(Cases.begin(), Cases.end(),
                     [&Case](const DosCase& Each) { return Each.Name == Case.Name; }) -
        Cases.begin());
    const std::string Output = fileBytes(sessionFile('O', Index)).value_or("");
    const bool Nonzero = fileBytes(sessionFile('A', Index)).value_or("").starts_with("X");
    const bool Highest = fileBytes(sessionFile('B', Index)).value_or("").starts_with("X");
    if (Case.Pattern) {
        EXPECT_TRUE(std::regex_match(Output, std::regex(Case.Expected))) << Output;
    } else {
        EXPECT_EQ(Output, expectedOf(Case));
    }
    EXPECT_EQ(!Nonzero ? 0 : (Highest ? 255 : -1), Case.ExitStatus) << "-1: neither 0 nor 255";
}

INSTANTIATE_TEST_SUITE_P(Table, UnderDosBox, ::testing::ValuesIn(dosCases()), RowName);

TEST(DosImage, StaysBelow32KiB) {
    struct stat Image {};
    ASSERT_EQ(stat(KALENDO_DOS_DIR "/KALENDO.COM", &Image), 0);
    EXPECT_LT(Image.st_size, 32 * 1024);
    RecordProperty("bytes", std::to_string(Image.st_size));
}

}  // namespace
}  // namespace kalendo::testing
