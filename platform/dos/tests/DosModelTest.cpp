// KALENDO.COM on a model of MS-DOS, on the paths a DOS session cannot be
// steered onto: every row of the process table with the bytes and status of
// the run beside these tests, the DOS versions, Ctrl-C before and inside the
// calls, the key prompt, critical errors with every code and every answer MS-DOS
// allows, short and refused writes, the environment and the text space, every
// size of memory block, the command tail's own rules, divide errors, DOS calls
// that change the upper register halves, and processors before the 80386. Every
// run also meets the machine's own rules (DosMachine.hpp).

#include "platform/dos/tests/BatchCases.hpp"
#include "platform/dos/tests/DosMachine.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/NamedRows.hpp"
#include "tests/support/ProcessCases.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <tuple>

namespace kalendo::testing {
namespace {

using namespace kalendo::testing::dos;
// The rows below print by their names.
using kalendo::testing::PrintTo;

// The images under test: those built beside the tests, or those in the folder
// that KALENDO_DOS_IMAGES names (an older build, say).
std::string imagePath(const std::string& Name) {
    const char* const Folder = std::getenv("KALENDO_DOS_IMAGES");
    return std::string(Folder != nullptr ? Folder : KALENDO_DOS_DIR) + "/" + Name;
}

const std::string& kalendoImage() {
    static const std::string Image = fileBytes(imagePath("KALENDO.COM")).value_or("");
    return Image;
}

const std::string& probeImage() {
    static const std::string Image = fileBytes(imagePath("KPROBE.COM")).value_or("");
    return Image;
}

// The linker's map of Image, one of the two above.
const std::string& mapOf(const std::string& Image) {
    static const std::string Kalendo = fileBytes(imagePath("KALENDO.COM.map")).value_or("");
    static const std::string Probe = fileBytes(imagePath("KPROBE.COM.map")).value_or("");
    return &Image == &probeImage() ? Probe : Kalendo;
}

// The value of the linker's symbol Name, from the map of Image; none when the
// map does not say (an older image).
std::optional<std::uint32_t> linkerSymbol(const std::string& Name,
                                          const std::string& Image = kalendoImage()) {
    return mapSymbol(mapOf(Image), Name);
}

// The start-up's own stack inside the image never runs over its bottom.
void expectStartupStackKept(const MachineResult& Result, const std::string& Image) {
    if (const auto Bottom = linkerSymbol("__startup_stack_start", Image)) {
        EXPECT_GE(Result.LowestStackInImage, *Bottom) << "the start-up's stack ran over";
    }
}

// A run of Image that met every rule of the machine and ended through function
// 4Ch, with the stack inside the reserve it keeps below the top of the block.
void expectCleanEnd(const MachineResult& Result, int ExitStatus,
                    const std::string& Image = kalendoImage()) {
    EXPECT_EQ(Result.How, Ending::Terminated);
    EXPECT_EQ(Result.ExitStatus, ExitStatus);
    EXPECT_TRUE(Result.Problems.empty()) << ::testing::PrintToString(Result.Problems);
    if (const auto Reserve = linkerSymbol("__stack_reserve", Image)) {
        EXPECT_GE(Result.LowestStack, Result.BlockTop - *Reserve) << "the stack left its reserve";
    }
    expectStartupStackKept(Result, Image);
}

// A run refused at start-up: it ended through function 4Ch with status 255, on
// the start-up's own stack, nothing pushed on the loader's, nothing taken or
// cleared.
void expectRefused(const MachineResult& Result) {
    EXPECT_EQ(Result.How, Ending::Terminated);
    EXPECT_EQ(Result.ExitStatus, 255);
    EXPECT_TRUE(Result.Problems.empty()) << ::testing::PrintToString(Result.Problems);
    EXPECT_GE(Result.LowestStack, Result.BlockTop - 2) << "a push on the loader's stack";
    expectStartupStackKept(Result, kalendoImage());
    EXPECT_EQ(std::count(Result.Calls.begin(), Result.Calls.end(), 0x2523), 0);
}

MachineSetup withTail(const std::string& Tail) {
    MachineSetup Setup;
    Setup.Tail = Tail;
    return Setup;
}

// Both handles the console, and a key typed once the prompt asks for one.
void atTheConsole(MachineSetup& Setup) {
    Setup.Devices[0] = ConsoleDevice;
    Setup.Devices[1] = ConsoleDevice;
    Setup.KeysTyped = "k";
}

// The report's location: the segment the program runs in and an offset.
std::string reportOf(const std::string& Error) {
    return "\r\n" + Error + " in module KALENDO  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n";
}

const std::string HelpScreen = expectedOutput("help-screen.txt");
const std::string May2 = " \r\n May 2, 1990 is a Wednesday.\r\n";
const std::string Prompt = "\r\nHit any key to return to system";

// --- the process table -----------------------------------------------------

// A row of the process table as MS-DOS hands it over: a blank, then the words,
// within the 126 bytes of the tail.
struct TableRow {
    std::string Name;
    ProcessCase Case;
};

std::vector<TableRow> tableRows() {
    std::vector<TableRow> Rows;
    for (const ProcessCase& Case : everyProcessRow()) {
        std::string Tail;
        for (const std::string& Word : Case.Arguments) {
            Tail += " " + Word;
        }
        if (Tail.size() <= 126) {
            Rows.push_back({Case.Name, Case});
        }
    }
    return Rows;
}

class ProcessTable : public ::testing::TestWithParam<TableRow> {};

TEST_P(ProcessTable, AnswersAsTheProgramBesideTheTestsDoes) {
    const ProcessCase& Case = GetParam().Case;
    const RunResult Native = runProgram(kalendoPath(), {Case.Arguments, Case.Environment});
    MachineSetup Setup;
    for (const std::string& Word : Case.Arguments) {
        Setup.Tail += " " + Word;
    }
    Setup.Environment = Case.Environment;
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    EXPECT_EQ(Result.Output, Native.Output);
    expectCleanEnd(Result, Native.ExitStatus);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProcessTable, ::testing::ValuesIn(tableRows()), RowName);

// --- versions -----------------------------------------------------------------

struct VersionRow {
    std::string Name;
    std::uint8_t Major;
    std::uint8_t Minor;
    std::string Output;
    int ExitStatus;  // -1: through the prefix, which keeps none
};

class Version : public ::testing::TestWithParam<VersionRow> {};

TEST_P(Version, DecidesWhetherTheProgramRuns) {
    MachineSetup Setup = withTail(" 05/02/1990");
    Setup.Major = GetParam().Major;
    Setup.Minor = GetParam().Minor;
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    EXPECT_EQ(Result.Output, GetParam().Output);
    if (GetParam().ExitStatus < 0) {
        EXPECT_EQ(Result.How, Ending::ThroughPrefix);
        EXPECT_TRUE(Result.Problems.empty()) << ::testing::PrintToString(Result.Problems);
        EXPECT_EQ(Result.Calls.size(), 1U) << "MS-DOS 1 is asked for its version only";
    } else if (GetParam().ExitStatus == 255) {
        expectRefused(Result);
    } else {
        expectCleanEnd(Result, GetParam().ExitStatus);
    }
}

const std::string Refusal = "Internal errorInternal error";

INSTANTIATE_TEST_SUITE_P(
    Versions, Version,
    ::testing::Values(VersionRow{"Dos1_00", 1, 0, "", -1}, VersionRow{"Dos1_25", 1, 25, "", -1},
                      VersionRow{"Dos2_00", 2, 0, Refusal, 255},
                      VersionRow{"Dos2_09", 2, 9, Refusal, 255},
                      VersionRow{"Dos2_10", 2, 10, May2, 0}, VersionRow{"Dos2_11", 2, 11, May2, 0},
                      VersionRow{"Dos3_00", 3, 0, May2, 0}, VersionRow{"Dos3_30", 3, 30, May2, 0},
                      VersionRow{"Dos4_00", 4, 0, May2, 0}, VersionRow{"Dos5_00", 5, 0, May2, 0},
                      VersionRow{"Dos6_22", 6, 22, May2, 0}, VersionRow{"Dos7_10", 7, 10, May2, 0}),
    RowName);

// Start-up keeps at most 64 KB of the block, takes 00h, 23h and 24h and the
// break setting, and the end puts back all but 23h, which MS-DOS puts back.
TEST(Lifecycle, TakesTheVectorsAndTheBreakSettingAndGivesThemBack) {
    const MachineResult Result = runMachine(kalendoImage(), withTail(" /H"));
    const auto called = [&Result](std::uint16_t Ax) {
        return std::count(Result.Calls.begin(), Result.Calls.end(), Ax);
    };
    EXPECT_EQ(called(0x4A00), 1);
    EXPECT_EQ(called(0x2523), 1) << "23h is taken, and left to MS-DOS";
    EXPECT_EQ(called(0x2500), 2) << "00h is taken and put back";
    EXPECT_EQ(called(0x2524), 2) << "24h is taken and put back";
    EXPECT_EQ(called(0x3301), 2) << "the break setting is switched off and back";
    // 04h and 34h to 3Eh stay MS-DOS's: nothing here raises an overflow trap or
    // reaches the arithmetic through interrupts (README: Departures).
    EXPECT_EQ(std::count_if(Result.Calls.begin(), Result.Calls.end(),
                            [](std::uint16_t Ax) { return (Ax >> 8U) == 0x25; }),
              5)
        << "no vector but 00h, 23h and 24h is set";
    EXPECT_EQ(Result.Output, HelpScreen);
    expectCleanEnd(Result, 0);
}

// --- Ctrl-C ---------------------------------------------------------------------

std::size_t callsOfAHelpRun() {
    static const std::size_t Count = runMachine(kalendoImage(), withTail(" /H")).Calls.size();
    return Count;
}

// Before the program has taken vector 23h, Ctrl-C ends it as MS-DOS's own
// handler does, with nothing written and nothing left taken; from then on it
// has no effect: the help screen is written whole and the status is 0.
TEST(ControlC, BeforeEveryCallOfAHelpRun) {
    ASSERT_GT(callsOfAHelpRun(), 20U);
    bool Taken = false;
    for (std::size_t Call = 0; Call < callsOfAHelpRun(); ++Call) {
        MachineSetup Setup = withTail(" /H");
        Setup.ControlCBeforeCall = Call;
        const MachineResult Result = runMachine(kalendoImage(), Setup);
        SCOPED_TRACE("Ctrl-C before call " + std::to_string(Call));
        Taken = Taken || Result.How != Ending::ControlCAbort;
        if (!Taken) {
            EXPECT_EQ(Result.Output, "");
            EXPECT_TRUE(Result.Problems.empty()) << ::testing::PrintToString(Result.Problems);
            continue;
        }
        EXPECT_EQ(Result.Output, HelpScreen);
        expectCleanEnd(Result, 0);
    }
    EXPECT_TRUE(Taken);
}

TEST(ControlC, InsideEveryWriteOfAHelpRun) {
    for (std::size_t Write = 0; Write < 23; ++Write) {
        MachineSetup Setup = withTail(" /H");
        Setup.ControlCInsideWrite = Write;
        const MachineResult Result = runMachine(kalendoImage(), Setup);
        SCOPED_TRACE("Ctrl-C inside write " + std::to_string(Write));
        EXPECT_EQ(Result.Output, HelpScreen);
        expectCleanEnd(Result, 0);
    }
}

// --- the key prompt ---------------------------------------------------------------

struct PromptRow {
    std::string Name;
    std::uint16_t Input;
    std::uint16_t Output;
    bool Prompts;
};

class KeyPrompt : public ::testing::TestWithParam<PromptRow> {};

// After a report, only when both handles are the console: CR LF, the prompt,
// the pause, the keyboard cleared and one key read, cleared again, CR LF.
TEST_P(KeyPrompt, FollowsAReportOnlyAtTheConsole) {
    MachineSetup Setup = withTail(" 6");
    Setup.Devices[0] = GetParam().Input;
    Setup.Devices[1] = GetParam().Output;
    Setup.KeysWaiting = "typed too early";
    Setup.KeysTyped = "k";
    const MachineResult Result = runMachine(probeImage(), Setup);
    const std::string Report = reportOf("Error 06 occurred");
    if (GetParam().Prompts) {
        EXPECT_TRUE(std::regex_match(Result.Output, std::regex(Report + Prompt + "\r\n")))
            << Result.Output;
        const auto Read = std::find(Result.Calls.begin(), Result.Calls.end(), 0x0C07);
        ASSERT_NE(Read, Result.Calls.end()) << "no key was read";
        EXPECT_EQ(*(Read + 1), 0x0C00) << "the keyboard is cleared after the key";
        EXPECT_GE(Result.PauseInstructions, 200'000U) << "the pause before the key";
    } else {
        EXPECT_TRUE(std::regex_match(Result.Output, std::regex(Report))) << Result.Output;
        EXPECT_EQ(std::count(Result.Calls.begin(), Result.Calls.end(), 0x0C07), 0);
    }
    expectCleanEnd(Result, 255, probeImage());
}

INSTANTIATE_TEST_SUITE_P(
    Handles, KeyPrompt,
    ::testing::Values(PromptRow{"BothConsole", ConsoleDevice, ConsoleDevice, true},
                      PromptRow{"InputAFile", DiskFile, ConsoleDevice, false},
                      PromptRow{"OutputAFile", ConsoleDevice, DiskFile, false},
                      PromptRow{"BothFiles", DiskFile, DiskFile, false},
                      PromptRow{"OutputTheNulDevice", ConsoleDevice, NulDevice, false},
                      // Each with only its own console bit, as some drivers mark them.
                      PromptRow{"InputWithTheConsoleInputBitOnly", 0x0081, ConsoleDevice, true},
                      PromptRow{"OutputWithTheConsoleOutputBitOnly", ConsoleDevice, 0x0082, true}),
    RowName);

// --- critical errors --------------------------------------------------------------

// The run-time error that a critical error's code gives, by the program's own
// table: the disk or a device whose attribute has bit 7 set decides 71 and 72.
int expectedCriticalError(std::uint8_t Code, bool DiskOrMarked) {
    switch (Code) {
    case 0x00:
        return 70;
    case 0x01:
        return 68;
    case 0x02:
        return DiskOrMarked ? 71 : 24;
    case 0x07:
        return DiskOrMarked ? 72 : 57;
    case 0x09:
        return 27;
    case 0x0A:
        return 25;
    default:
        return 57;
    }
}

struct CriticalRow {
    std::string Name;
    std::uint8_t Major;
    std::uint8_t Minor;
    std::uint8_t Code;
    bool DiskError;
    std::uint16_t Attribute;
    std::uint16_t ExtendedError;
};

std::vector<CriticalRow> criticalRows() {
    std::vector<CriticalRow> Rows;
    const std::vector<std::uint8_t> Codes{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                          0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x1F};
    // 3.00 is the first version with the extended error, 3.10 the first whose
    // AH tells what may be answered.
    for (const auto& [Version, Major, Minor] :
         {std::tuple{"Dos2_10", 2, 10}, std::tuple{"Dos3_00", 3, 0},
          std::tuple{"Dos3_30", 3, 30}}) {
        for (const std::uint8_t Code : Codes) {
            char Name[64];
            std::snprintf(Name, sizeof Name, "%s_Code%02X", Version, Code);
            const auto major = static_cast<std::uint8_t>(Major);
            const auto minor = static_cast<std::uint8_t>(Minor);
            Rows.push_back({std::string(Name) + "_Disk", major, minor, Code, true, 0, 0x1D});
            Rows.push_back(
                {std::string(Name) + "_Device", major, minor, Code, false, 0x8000, 0x1D});
            Rows.push_back(
                {std::string(Name) + "_MarkedDevice", major, minor, Code, false, 0x8080, 0x1D});
            for (const std::uint16_t Extended : {0x20, 0x21}) {
                char Sharing[16];
                std::snprintf(Sharing, sizeof Sharing, "_Extended%02X", Extended);
                Rows.push_back(
                    {std::string(Name) + Sharing, major, minor, Code, true, 0, Extended});
            }
        }
    }
    return Rows;
}

class CriticalErrorCode : public ::testing::TestWithParam<CriticalRow> {};

// The answer's sentence fails on a device or disk: the spacer line stands, the
// report follows it, and the status is 255. Before 3.10 the answer is Ignore,
// from 3.10 on Fail; only a write-protected disk resets the disks; from 3.00 on
// the extended error is asked for.
TEST_P(CriticalErrorCode, BecomesItsRunTimeError) {
    const CriticalRow& Row = GetParam();
    MachineSetup Setup = withTail(" 05/02/1990");
    Setup.Major = Row.Major;
    Setup.Minor = Row.Minor;
    Setup.Critical = CriticalError{1,
                                   Row.Code,
                                   Row.DiskError,
                                   Row.Attribute,
                                   FailAllowed | RetryAllowed | IgnoreAllowed,
                                   Row.ExtendedError,
                                   1};
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    const bool Sharing = Row.Major >= 3 && (Row.ExtendedError == 0x20 || Row.ExtendedError == 0x21);
    const int Error =
        Sharing ? 70
                : expectedCriticalError(Row.Code, Row.DiskError || (Row.Attribute & 0x80) != 0);
    char Text[32];
    std::snprintf(Text, sizeof Text, "Error %02d occurred", Error);
    EXPECT_TRUE(std::regex_match(Result.Output, std::regex(" \r\n" + reportOf(Text))))
        << Result.Output;
    const bool AnswersByAh = Row.Major > 3 || (Row.Major == 3 && Row.Minor >= 10);
    EXPECT_EQ(Result.CriticalAnswers,
              std::vector<std::uint8_t>{AnswersByAh ? std::uint8_t{3} : std::uint8_t{0}});
    EXPECT_EQ(std::count(Result.Calls.begin(), Result.Calls.end(), 0x0D00), Row.Code == 0 ? 1 : 0);
    EXPECT_EQ(std::count(Result.Calls.begin(), Result.Calls.end(), 0x5900), Row.Major >= 3 ? 1 : 0);
    expectCleanEnd(Result, 255);
}

INSTANTIATE_TEST_SUITE_P(Table, CriticalErrorCode, ::testing::ValuesIn(criticalRows()), RowName);

struct ActionRow {
    std::string Name;
    std::uint8_t Allowed;
    std::uint8_t Drive = 0;   // AL, which shares AX with the bits of AH
    std::uint8_t Minor = 30;  // of MS-DOS 3
};

class CriticalErrorAnswer : public ::testing::TestWithParam<ActionRow> {};

// From 3.10 on AH says what the handler may answer: Fail where allowed, else
// Ignore, else Abort; before Abort the program has put back everything it took,
// so that MS-DOS ends it with nothing of it left hooked.
TEST_P(CriticalErrorAnswer, IsOneThatMsDosAllows) {
    const std::uint8_t Allowed = GetParam().Allowed;
    MachineSetup Setup = withTail(" /H");
    Setup.Major = 3;
    Setup.Minor = GetParam().Minor;
    Setup.Critical = CriticalError{0, 0x0C, false, 0x8000, Allowed, 0x1F, 1};
    Setup.Critical->Drive = GetParam().Drive;
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    const std::uint8_t Expected = (Allowed & FailAllowed) != 0     ? 3
                                  : (Allowed & IgnoreAllowed) != 0 ? 0
                                                                   : 2;
    EXPECT_EQ(Result.CriticalAnswers, std::vector<std::uint8_t>{Expected});
    if (Expected == 2) {
        EXPECT_EQ(Result.How, Ending::CriticalAbort);
        EXPECT_EQ(Result.Output, "");
        EXPECT_TRUE(Result.Problems.empty()) << ::testing::PrintToString(Result.Problems);
    } else {
        EXPECT_TRUE(std::regex_match(Result.Output, std::regex(reportOf("Error 57 occurred"))))
            << Result.Output;
        expectCleanEnd(Result, 255);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllowedActions, CriticalErrorAnswer,
    ::testing::Values(ActionRow{"None", 0}, ActionRow{"Fail", FailAllowed},
                      ActionRow{"Retry", RetryAllowed}, ActionRow{"Ignore", IgnoreAllowed},
                      ActionRow{"FailRetry", FailAllowed | RetryAllowed},
                      ActionRow{"FailIgnore", FailAllowed | IgnoreAllowed},
                      ActionRow{"RetryIgnore", RetryAllowed | IgnoreAllowed},
                      ActionRow{"All", FailAllowed | RetryAllowed | IgnoreAllowed},
                      ActionRow{"IgnoreOnDriveB", IgnoreAllowed, 0x01},
                      ActionRow{"RetryIgnoreOnDriveP", RetryAllowed | IgnoreAllowed, 0x0F},
                      ActionRow{"FailUnderExactly3_10", FailAllowed, 0x00, 10}),
    RowName);

struct AnotherStackRow {
    std::string Name;
    std::uint8_t Major;
    std::uint8_t Minor;
    std::uint8_t Allowed;
    bool Console;
};

class CriticalErrorOnAnotherStack : public ::testing::TestWithParam<AnotherStackRow> {};

// A resident program switched to a stack of its own before it chained to
// MS-DOS, which enters INT 24h on that stack: the handler takes nothing of it
// and nothing for granted of SS. The report, the prompt at the console and
// 255, or an Abort with everything put back; nothing written outside the block.
TEST_P(CriticalErrorOnAnotherStack, IsAnsweredAsOnTheProgramsOwn) {
    const AnotherStackRow& Row = GetParam();
    MachineSetup Setup = withTail(" 05/02/1990");
    Setup.Major = Row.Major;
    Setup.Minor = Row.Minor;
    if (Row.Console) {
        atTheConsole(Setup);
    }
    CriticalError Failure{1, 0x0C, false, 0x8000, Row.Allowed, 0x1F, 1};
    Failure.OnAnotherStack = true;
    Setup.Critical = Failure;
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    if (Row.Allowed == 0) {
        EXPECT_EQ(Result.How, Ending::CriticalAbort);
        EXPECT_EQ(Result.CriticalAnswers, std::vector<std::uint8_t>{2});
        EXPECT_EQ(Result.Output, " \r\n");
        EXPECT_TRUE(Result.Problems.empty()) << ::testing::PrintToString(Result.Problems);
        return;
    }
    const std::string Report = " \r\n" + reportOf("Error 57 occurred");
    EXPECT_TRUE(std::regex_match(Result.Output,
                                 std::regex(Row.Console ? Report + Prompt + "\r\n" : Report)))
        << ::testing::PrintToString(Result.Output);
    expectCleanEnd(Result, 255);
}

INSTANTIATE_TEST_SUITE_P(
    ResidentStack, CriticalErrorOnAnotherStack,
    ::testing::Values(AnotherStackRow{"Dos2_10Ignore", 2, 10, IgnoreAllowed, false},
                      AnotherStackRow{"Dos3_30Fail", 3, 30, FailAllowed, false},
                      AnotherStackRow{"Dos3_30FailAtTheConsole", 3, 30, FailAllowed, true},
                      AnotherStackRow{"Dos6_22IgnoreAtTheConsole", 6, 22, IgnoreAllowed, true},
                      AnotherStackRow{"Dos3_30Abort", 3, 30, 0, false}),
    RowName);

// --- vectors as another program left them ---------------------------------------------

// A vector in segment 0000h is put back as it was, at the end and on the way
// to an Abort alike.
TEST(Vectors, InSegmentZeroArePutBackAsTheyWere) {
    for (const bool Abort : {false, true}) {
        MachineSetup Setup = withTail(" 05/02/1990");
        Setup.Vectors = {{0x00, 0x0000, 0x0600}, {0x24, 0x0000, 0x0700}};
        if (Abort) {
            Setup.Critical = CriticalError{1, 0x0C, false, 0x8000, 0, 0x1F, 1};
        }
        const MachineResult Result = runMachine(kalendoImage(), Setup);
        SCOPED_TRACE(Abort ? "abort" : "answer");
        EXPECT_EQ(Result.Output, Abort ? " \r\n" : May2);
        if (Abort) {
            EXPECT_EQ(Result.How, Ending::CriticalAbort);
            EXPECT_TRUE(Result.Problems.empty()) << ::testing::PrintToString(Result.Problems);
        } else {
            expectCleanEnd(Result, 0);
        }
    }
}

// --- writes that take less -----------------------------------------------------------

struct WriteRow {
    std::string Name;
    WriteFault Fault;
    std::string Output;  // a regular expression
};

class WriteFaults : public ::testing::TestWithParam<WriteRow> {};

TEST_P(WriteFaults, AreReportedNeverPassedOff) {
    MachineSetup Setup = withTail(" 05/02/1990");
    Setup.WriteFaults = {GetParam().Fault};
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    EXPECT_TRUE(std::regex_match(Result.Output, std::regex(GetParam().Output))) << Result.Output;
    expectCleanEnd(Result, 255);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WriteFaults,
    ::testing::Values(
        WriteRow{"FirstLineShort", {0, 2, {}}, " \r" + reportOf("Error 61 occurred")},
        WriteRow{"SentenceTakesNothing", {1, 0, {}}, " \r\n" + reportOf("Error 61 occurred")},
        WriteRow{"AccessDenied", {0, 0, 5}, reportOf("Error 57 occurred")},
        WriteRow{"InvalidHandle", {1, 0, 6}, " \r\n" + reportOf("Error 57 occurred")}),
    RowName);

// --- environment and text space ------------------------------------------------------

// NO87 as the last entry of an environment of 32 KB is found and echoed.
TEST(Environment, EntryAtTheEndOfThirtyTwoKilobytes) {
    MachineSetup Setup = withTail(" 05/02/1990");
    for (int Entry = 0; Entry < 31; ++Entry) {
        Setup.Environment.push_back("FILLER" + std::to_string(Entry) + "=" +
                                    std::string(1000, 'f'));
    }
    Setup.Environment.push_back("NO87=" + std::string(700, 'e'));
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    EXPECT_EQ(Result.Output, std::string(700, 'e') + "\r\n" + May2);
    expectCleanEnd(Result, 0);
}

// A value larger than the text space the block leaves is run-time error 14.
TEST(Environment, ValueThatExhaustsTheTextSpaceIsError14) {
    MachineSetup Setup = withTail(" 05/02/1990");
    Setup.BlockParagraphs = 0x0A00;
    Setup.Environment = {"NO87=" + std::string(30000, 'x')};
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    EXPECT_TRUE(std::regex_match(Result.Output, std::regex(reportOf("Error 14 occurred"))))
        << Result.Output.substr(0, 200);
    expectCleanEnd(Result, 255);
}

// Only a zero byte ends an entry or the environment, whatever byte an entry
// begins with.
TEST(Environment, EntryBeginningWithByte01IsAnEntryLikeAnyOther) {
    MachineSetup Setup = withTail(" 05/02/1990");
    Setup.Environment = {"\x01STRANGE=1", "NO87=x"};
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    EXPECT_EQ(Result.Output, "x\r\n" + May2);
    expectCleanEnd(Result, 0);
}

// A parent that gives no environment leaves segment 0 in the prefix: nothing
// is searched there, though the interrupt table spells an entry. Read as an
// environment, vector 00h (the program's own by then) holds two entries, ended
// by the zero bytes of segment 1000h, and vectors 01h to 03h the third.
TEST(Environment, NoneGivenIsNotSearched) {
    MachineSetup Setup = withTail(" 05/02/1990");
    Setup.NoEnvironment = true;
    Setup.Vectors = {{0x01, 0x384F, 0x4E00}, {0x02, 0x5649, 0x3D37}, {0x03, 0xF000, 0x0054}};
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    EXPECT_EQ(Result.Output, May2);
    expectCleanEnd(Result, 0);
}

// With all of 64 KB the longest value an environment can hold is echoed.
TEST(Environment, LongestValueFitsSixtyFourKilobytes) {
    MachineSetup Setup = withTail(" 05/02/1990");
    Setup.Environment = {"NO87=" + std::string(32000, 'v')};
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    EXPECT_EQ(Result.Output, std::string(32000, 'v') + "\r\n" + May2);
    expectCleanEnd(Result, 0);
}

// --- memory ------------------------------------------------------------------------

// The block sizes tried, in paragraphs: the smallest MS-DOS loads the image
// into and those just above it, every fifth up to beyond 64 KB, and every one
// around the least the program starts in (from the linker's map) and around 64 KB.
std::vector<std::uint16_t> blockSizes() {
    const std::uint16_t Smallest = smallestBlock(kalendoImage());
    const std::uint32_t Needed =
        linkerSymbol("__memory_needed").value_or(std::uint32_t{Smallest} * 16) / 16;
    std::vector<std::uint16_t> Sizes;
    for (std::uint32_t Block = Smallest; Block <= 0x1010; ++Block) {
        const bool Near = Block < Smallest + 32U ||
                          (Block + 16 >= Needed && Block <= Needed + 16) || Block >= 0x0FF0;
        if (Near || (Block - Smallest) % 5 == 0) {
            Sizes.push_back(static_cast<std::uint16_t>(Block));
        }
    }
    return Sizes;
}

struct LoaderRow {
    std::string Name;
    LoaderFrame Frame;
};

class MemoryBlock : public ::testing::TestWithParam<LoaderRow> {};

// From the smallest block MS-DOS loads the image into up to 64 KB and beyond:
// the program answers, or where the block cannot hold its data, a stack and
// some text space, it is refused with run-time error 14, the same report in
// every such block, whatever the loader leaves below the stack it hands over
// and whatever MS-DOS saves on the stack at each call; it never writes outside
// the block. From the first block that answers, every larger one does.
TEST_P(MemoryBlock, OfEverySizeAnswersOrIsRefused) {
    bool Answered = false;
    int Refused = 0;
    std::string FirstReport;
    const std::regex Report(
        "\r\nError 14 occurred in module KALENDO  at address 1000:[0-9A-F]{4}\r\n");
    for (const std::uint16_t Block : blockSizes()) {
        MachineSetup Setup = withTail(" 05/02/1990");
        Setup.BlockParagraphs = Block;
        Setup.Loader = GetParam().Frame;
        const MachineResult Result = runMachine(kalendoImage(), Setup);
        SCOPED_TRACE("block of " + std::to_string(Block) + " paragraphs");
        if (!Answered && Result.Output != May2) {
            if (Refused++ == 0) {
                FirstReport = Result.Output;
            }
            EXPECT_TRUE(std::regex_match(Result.Output, Report))
                << ::testing::PrintToString(Result.Output);
            EXPECT_EQ(Result.Output, FirstReport);
            expectRefused(Result);
            continue;
        }
        Answered = true;
        EXPECT_EQ(Result.Output, May2);
        expectCleanEnd(Result, 0);
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_TRUE(Answered);
    EXPECT_GT(Refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Loaders, MemoryBlock,
                         ::testing::Values(LoaderRow{"ZeroWordOnly", LoaderFrame::ZeroWord},
                                           LoaderRow{"RegistersFrame", LoaderFrame::Registers}),
                         RowName);

struct EndOfMemoryRow {
    std::string Name;
    std::uint16_t Word;
};

class EndOfMemoryWord : public ::testing::TestWithParam<EndOfMemoryRow> {};

// The prefix's end-of-memory word at or below the program's own segment (1000h)
// is no room: error 14, nothing taken, nothing written past the image.
TEST_P(EndOfMemoryWord, AtOrBelowTheProgramIsNoRoom) {
    MachineSetup Setup = withTail(" 05/02/1990");
    Setup.EndOfMemoryWord = GetParam().Word;
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    EXPECT_TRUE(std::regex_match(Result.Output, std::regex(reportOf("Error 14 occurred"))))
        << ::testing::PrintToString(Result.Output);
    expectRefused(Result);
    EXPECT_LE(Result.HighestWrite, 0x100 + kalendoImage().size()) << "a write past the image";
    EXPECT_TRUE(std::none_of(Result.Calls.begin(), Result.Calls.end(),
                             [](std::uint16_t Call) { return Call >> 8U == 0x4A; }));
}

INSTANTIATE_TEST_SUITE_P(Words, EndOfMemoryWord,
                         ::testing::Values(EndOfMemoryRow{"Zero", 0x0000},
                                           EndOfMemoryRow{"Segment0800", 0x0800},
                                           EndOfMemoryRow{"Segment0FFF", 0x0FFF},
                                           EndOfMemoryRow{"TheProgramsOwn", 0x1000}),
                         RowName);

// --- the command tail ----------------------------------------------------------------

struct TailRow {
    std::string Name;
    std::string Area;  // from offset 80h: the length byte, then the bytes
    std::string Output;
};

class TailArea : public ::testing::TestWithParam<TailRow> {};

// The tail is read from 81h up to the first CR or NUL, within its 127 bytes,
// whatever the length byte at 80h says.
TEST_P(TailArea, IsReadUpToItsCarriageReturn) {
    MachineSetup Setup;
    Setup.TailArea = std::vector<std::uint8_t>(GetParam().Area.begin(), GetParam().Area.end());
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    EXPECT_EQ(Result.Output, GetParam().Output);
    expectCleanEnd(Result, 0);
}

const std::string ErrorBlock = expectedOutput("error-block.txt");

INSTANTIATE_TEST_SUITE_P(
    Rules, TailArea,
    ::testing::Values(
        TailRow{"LengthShorterThanTheDate", std::string("\x05 05/02/1990\r", 13), May2},
        TailRow{"LengthEndsAtTheDateWithoutCarriageReturn",
                std::string("\x0B 05/02/1990junk\r", 17), ErrorBlock},
        TailRow{"LengthZeroBeforeADate", std::string("\x00 05/02/1990\r", 13), May2},
        TailRow{"NulEndsIt", std::string("\x10 /h\0junk\r", 10), HelpScreen},
        TailRow{"NoCarriageReturnInTheArea", "\x7F" + std::string(127, 'x'), ErrorBlock},
        TailRow{"DateAtTheEndOfTheArea", "\x7F" + std::string(116, ' ') + "05/02/1990" + "\r",
                May2}),
    RowName);

// --- divide errors -------------------------------------------------------------------

class DivideError : public ::testing::TestWithParam<std::size_t> {};

// A division that fails is run-time error 11 at the place of that division.
TEST_P(DivideError, IsError11AtTheDivision) {
    MachineSetup Setup = withTail(" 05/02/1990");
    atTheConsole(Setup);
    Setup.DivideErrorAt = GetParam();
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    ASSERT_TRUE(Result.DivideErrorOffset.has_value()) << "the run has fewer divisions";
    char Location[16];
    std::snprintf(Location, sizeof Location, "%04X:%04X", Result.ProgramSegment,
                  *Result.DivideErrorOffset);
    const std::size_t Report =
        Result.Output.find("\r\nError 11 occurred in module KALENDO  at address " +
                           std::string(Location) + "\r\n" + Prompt + "\r\n");
    EXPECT_NE(Report, std::string::npos) << Result.Output;
    expectCleanEnd(Result, 255);
}

INSTANTIATE_TEST_SUITE_P(Divisions, DivideError, ::testing::Values(0, 1, 2, 5, 10),
                         [](const auto& Info) {
                             return "DivisionNumber" + std::to_string(Info.param);
                         });

// --- upper register halves -------------------------------------------------------------

struct HalvesRow {
    std::string Name;
    bool Probe;
    std::string Tail;
    bool Console;
};

// The row's run as it goes with nothing in the way, and then with what Change
// makes a resident program do to every call: every byte and call the same.
void expectTheSameRun(const HalvesRow& Row, void (*Change)(MachineSetup&)) {
    MachineSetup Setup = withTail(Row.Tail);
    if (Row.Console) {
        atTheConsole(Setup);
    }
    Setup.Environment = {"NO87=  on"};
    const std::string& Image = Row.Probe ? probeImage() : kalendoImage();
    const MachineResult Plain = runMachine(Image, Setup);
    Change(Setup);
    const MachineResult Changed = runMachine(Image, Setup);
    EXPECT_EQ(Changed.Output, Plain.Output);
    EXPECT_EQ(Changed.Calls, Plain.Calls);
    expectCleanEnd(Changed, Plain.ExitStatus, Image);
}

const auto ResidentRows = ::testing::Values(
    HalvesRow{"Answer", false, " 12/31/9999", false}, HalvesRow{"HelpScreen", false, " /h", false},
    HalvesRow{"ErrorBlock", false, " 02/30/1990", false},
    HalvesRow{"Report", true, " 6 first second", false}, HalvesRow{"Prompt", true, " 11", true});

class UpperHalves : public ::testing::TestWithParam<HalvesRow> {};

// Every DOS call returns with the upper halves of the 32-bit registers changed,
// as a resident program may leave them: every byte stays the same.
TEST_P(UpperHalves, ChangedByEveryCallChangeNothing) {
    expectTheSameRun(GetParam(), [](MachineSetup& Setup) { Setup.ChangeUpperHalves = true; });
}

INSTANTIATE_TEST_SUITE_P(Runs, UpperHalves, ResidentRows, RowName);

class ResidentProgram : public ::testing::TestWithParam<HalvesRow> {};

// ESP too, which POPAD does not put back: SP is right, its upper half is not.
TEST_P(ResidentProgram, ChangingTheStackPointersUpperHalfChangesNothing) {
    expectTheSameRun(GetParam(), [](MachineSetup& Setup) {
        Setup.ChangeUpperHalves = true;
        Setup.ChangeStackUpperHalf = true;
    });
}

// A resident program that returns from INT 21h with the direction flag set
// (an STD, then RETF 2).
TEST_P(ResidentProgram, LeavingTheDirectionFlagSetChangesNothing) {
    expectTheSameRun(GetParam(),
                     [](MachineSetup& Setup) { Setup.DirectionSetAfterEveryCall = true; });
}

INSTANTIATE_TEST_SUITE_P(Runs, ResidentProgram, ResidentRows, RowName);

// The direction flag set after any one call, the first included, whose return
// the start-up's clearing follows.
TEST(DirectionFlag, SetAfterAnyOneCallOfAHelpRunChangesNothing) {
    ASSERT_GT(callsOfAHelpRun(), 20U);
    for (std::size_t Call = 0; Call < callsOfAHelpRun(); ++Call) {
        MachineSetup Setup = withTail(" /H");
        Setup.DirectionSetAfterCall = Call;
        const MachineResult Result = runMachine(kalendoImage(), Setup);
        SCOPED_TRACE("direction flag set after call " + std::to_string(Call));
        EXPECT_EQ(Result.Output, HelpScreen);
        expectCleanEnd(Result, 0);
    }
}

// --- processors ----------------------------------------------------------------------

struct ProcessorRow {
    std::string Name;
    Processor Cpu;
    std::uint8_t Major;
    std::string Output;
};

class OldProcessor : public ::testing::TestWithParam<ProcessorRow> {};

// An 8086, 8088 or 80286 is told apart by the FLAGS that PUSHF stores and
// refused with a line and status 255 (on MS-DOS 1, silently through the
// prefix), running only instructions that an 8086 has.
TEST_P(OldProcessor, IsRefusedWithOnly8086Instructions) {
    MachineSetup Setup = withTail(" 05/02/1990");
    Setup.Cpu = GetParam().Cpu;
    Setup.Major = GetParam().Major;
    const MachineResult Result = runMachine(kalendoImage(), Setup);
    EXPECT_EQ(Result.Output, GetParam().Output);
    EXPECT_TRUE(Result.Only8086Instructions);
    if (GetParam().Major < 2) {
        EXPECT_EQ(Result.How, Ending::ThroughPrefix);
        EXPECT_TRUE(Result.Problems.empty()) << ::testing::PrintToString(Result.Problems);
    } else {
        expectRefused(Result);
    }
}

const std::string NeedsA386 = "KALENDO needs an 80386 or later processor.\r\n";

INSTANTIATE_TEST_SUITE_P(Processors, OldProcessor,
                         ::testing::Values(ProcessorRow{"I8086", Processor::I8086, 5, NeedsA386},
                                           ProcessorRow{"I80286", Processor::I80286, 5, NeedsA386},
                                           ProcessorRow{"I8086OnDos2", Processor::I8086, 2,
                                                        NeedsA386},
                                           ProcessorRow{"I8086OnDos1", Processor::I8086, 1, ""},
                                           ProcessorRow{"I80286OnDos1", Processor::I80286, 1, ""}),
                         RowName);

// --- cost ----------------------------------------------------------------------

// The instructions of each block's run, from the first to the end through
// function 4Ch, recorded for the README's figures.
// Each block within what it took before the image was made small (the answer
// within 15,300 instructions), printed for tools/figures.sh.
TEST(Cost, InstructionsOfEachBlock) {
    for (const auto& [Name, Tail, Most] :
         {std::tuple{"answer", " 05/02/1990", 15300U}, std::tuple{"help", " /H", 10366U},
          std::tuple{"error", " x", 4549U}}) {
        const MachineResult Result = runMachine(kalendoImage(), withTail(Tail));
        expectCleanEnd(Result, 0);
        EXPECT_LE(Result.Instructions, Most) << Name;
        RecordProperty(Name, std::to_string(Result.Instructions));
        std::printf("%s: %llu instructions\n", Name,
                    static_cast<unsigned long long>(Result.Instructions));
    }
}

}  // namespace
}  // namespace kalendo::testing
