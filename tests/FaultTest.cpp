// Faults and extremes of the environment: every input stream, huge and
// malformed arguments and environment, every byte value in every place of a
// date. The program answers exactly, ends, and never reports success after a
// failure.

#include "tests/support/ChildProcess.hpp"
#include "tests/support/ProcessCases.hpp"
#include "tests/support/QueryReference.hpp"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <regex>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kalendo::testing {
namespace {

// The rows below print by their names.
using kalendo::testing::PrintTo;

// Every byte the program should write for Arguments with NO87 set to Entry.
std::string referenceFor(const std::vector<std::string>& Arguments,
                         const std::optional<std::string>& Entry = std::nullopt);

std::string referenceFor(const std::vector<std::string>& Arguments,
                         const std::optional<std::string>& Entry) {
    std::string Tail;
    for (std::size_t Index = 0; Index < Arguments.size(); ++Index) {
        Tail += (Index > 0 ? " " : "") + Arguments[Index];
    }
    return referenceOutput(Tail, Entry, expectedScreens().Help, expectedScreens().Error);
}

struct StreamRow {
    std::string Name;
    InputSource Input = InputSource::Null;
    OutputTarget Output = OutputTarget::File;
    std::vector<std::string> Arguments{};
    int ExitStatus = 0;
    std::string Errors{};  // a regular expression
};

class Streams : public ::testing::TestWithParam<StreamRow> {};

// Whatever standard input is, nothing waits on it and nothing prompts.
TEST_P(Streams, EndWithoutWaiting) {
    const StreamRow& Row = GetParam();
    RunRequest Request{Row.Arguments, {}};
    Request.Input = Row.Input;
    Request.Output = Row.Output;
    const RunResult Result = runProgram(kalendoPath(), Request);
    EXPECT_EQ(Result.ExitStatus, Row.ExitStatus);
    EXPECT_TRUE(std::regex_match(Result.Errors, std::regex(Row.Errors))) << Result.Errors;
    if (Row.Output == OutputTarget::File) {
        EXPECT_EQ(Result.Output, referenceFor(Row.Arguments));
    }
}

const std::string DiskFull = reportPattern("Error 61 occurred");

INSTANTIATE_TEST_SUITE_P(Input, Streams,
                         ::testing::Values(StreamRow{.Name = "ClosedInputHelp",
                                                     .Input = InputSource::Closed,
                                                     .Output = OutputTarget::File,
                                                     .Arguments = {"/H"},
                                                     .ExitStatus = 0},
                                           StreamRow{.Name = "NullInputAnswer",
                                                     .Input = InputSource::Null,
                                                     .Output = OutputTarget::File,
                                                     .Arguments = {"05/02/1990"},
                                                     .ExitStatus = 0},
                                           StreamRow{.Name = "PipeInputErrorBlock",
                                                     .Input = InputSource::EmptyPipe,
                                                     .Output = OutputTarget::File,
                                                     .Arguments = {"x"},
                                                     .ExitStatus = 0},
                                           StreamRow{.Name = "ClosedInputFullDisk",
                                                     .Input = InputSource::Closed,
                                                     .Output = OutputTarget::Full,
                                                     .Arguments = {"/H"},
                                                     .ExitStatus = 255,
                                                     .Errors = DiskFull},
                                           StreamRow{.Name = "NullInputFullDisk",
                                                     .Input = InputSource::Null,
                                                     .Output = OutputTarget::Full,
                                                     .Arguments = {"/H"},
                                                     .ExitStatus = 255,
                                                     .Errors = DiskFull},
                                           StreamRow{.Name = "PipeInputFullDisk",
                                                     .Input = InputSource::EmptyPipe,
                                                     .Output = OutputTarget::Full,
                                                     .Arguments = {"/H"},
                                                     .ExitStatus = 255,
                                                     .Errors = DiskFull}),
                         RowName);

struct InputRow {
    std::string Name;
    std::vector<std::string> Arguments;
    std::optional<std::string> Entry;  // NO87
};

class LargeOrMalformed : public ::testing::TestWithParam<InputRow> {};

TEST_P(LargeOrMalformed, GetsTheRightBlock) {
    const InputRow& Row = GetParam();
    std::vector<std::string> Environment;
    if (Row.Entry) {
        Environment.push_back("NO87=" + *Row.Entry);
    }
    const RunResult Result = runProgram(kalendoPath(), {Row.Arguments, Environment});
    EXPECT_EQ(Result.Output, referenceFor(Row.Arguments, Row.Entry));
    EXPECT_EQ(Result.Errors, "");
    EXPECT_EQ(Result.ExitStatus, 0);
}

// A mebibyte of command tail, in sixteen arguments: one argument may hold at most 128 KiB.
const std::vector<std::string> MebibyteTail(16, std::string(65535, '7'));

INSTANTIATE_TEST_SUITE_P(
    Extremes, LargeOrMalformed,
    ::testing::Values(InputRow{"MebibyteTail", MebibyteTail, std::nullopt},
                      InputRow{"MebibyteOfBlanks",
                               std::vector<std::string>(16, std::string(65535, ' ')), std::nullopt},
                      InputRow{"InvalidUtf8", {"\xc3\x28\xa0\xa1"}, std::nullopt},
                      InputRow{"OverlongSlash",
                               {"05\xc0\xaf"
                                "02/1990"},
                               std::nullopt},
                      InputRow{"TruncatedSequence", {"05/02/\xe2\x82"}, std::nullopt},
                      InputRow{"Hundred KiB Echo", {"05/02/1990"}, std::string(100 * 1024, 'e')},
                      InputRow{
                          "HundredKiBBlanksThenX", {"/H"}, std::string(100 * 1024, ' ') + "x"}),
    [](const auto& Info) {
        std::string Name = Info.param.Name;
        std::erase(Name, ' ');
        return Name;
    });

// Every byte but NUL, in every place of a valid date: the answer, the error
// block or (a carriage return cutting the argument to nothing) the help screen.
TEST(EveryByte, InEveryPlaceOfADateGetsTheRightBlock) {
    const std::string Date = "05/02/1990";
    int Wrong = 0;
    for (std::size_t Place = 0; Place < Date.size(); ++Place) {
        for (int Byte = 1; Byte <= 255; ++Byte) {
            std::string Argument = Date;
            Argument[Place] = static_cast<char>(Byte);
            const RunResult Result = runProgram(kalendoPath(), {{Argument}, {}});
            const std::string Expected = referenceFor({Argument});
            if ((Result.Output != Expected || Result.ExitStatus != 0 || !Result.Errors.empty()) &&
                ++Wrong <= 10) {
                ADD_FAILURE() << "byte " << Byte << " at " << Place << ": status "
                              << Result.ExitStatus << ", wrote "
                              << ::testing::PrintToString(Result.Output) << " and "
                              << ::testing::PrintToString(Result.Errors)
                              << " on standard error; the reference model "
                                 "(tests/support/QueryReference.hpp) wants "
                              << ::testing::PrintToString(Expected) << ", status 0";
            }
        }
    }
    EXPECT_EQ(Wrong, 0);
}

// A reader slower than the writer, on a pipe the program may not block on:
// every byte still arrives, in order.
TEST(NonBlockingOutput, LosesNothing) {
    int Ends[2];
    ASSERT_EQ(pipe(Ends), 0);
    fcntl(Ends[1], F_SETFL, O_NONBLOCK);
    const std::string Entry(100 * 1024, 'n');  // one entry holds at most 128 KiB
    const pid_t Child = fork();
    if (Child == 0) {
        dup2(Ends[1], STDOUT_FILENO);
        close(Ends[0]);
        close(Ends[1]);
        replaceProcess({kalendoPath(), "/H"}, {"NO87=" + Entry});
    }
    close(Ends[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string Output;
    char Buffer[4096];
    ssize_t Got = 0;
    while ((Got = read(Ends[0], Buffer, sizeof Buffer)) > 0) {
        Output.append(Buffer, static_cast<std::size_t>(Got));
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    close(Ends[0]);
    int Status = 0;
    waitpid(Child, &Status, 0);
    EXPECT_EQ(Output, referenceFor({"/H"}, Entry));
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

// A full pipe the program may not block on, and a wait for room that the
// system cannot give (poll failing with ENOMEM): the write is refused, as
// error 57 on standard error with status 255, not retried for ever.
TEST(NonBlockingOutput, WhoseWaitFailsIsError57) {
    if (std::string(KALENDO_STRACE_PATH).empty()) {
        GTEST_SKIP() << "needs strace to make the wait fail";
    }
    int Ends[2];
    ASSERT_EQ(pipe(Ends), 0);
    fcntl(Ends[1], F_SETFL, O_NONBLOCK);
    const std::string Block(4096, 'f');
    while (write(Ends[1], Block.data(), Block.size()) > 0) {
    }
    while (write(Ends[1], "f", 1) == 1) {
    }
    FILE* const Errors = std::tmpfile();
    ASSERT_NE(Errors, nullptr);
    const pid_t Child = fork();
    if (Child == 0) {
        dup2(Ends[1], STDOUT_FILENO);
        dup2(fileno(Errors), STDERR_FILENO);
        replaceProcess({KALENDO_STRACE_PATH, "-qq", "-o", "/dev/null", "-e", "trace=poll,ppoll",
                        "-e", "inject=poll,ppoll:error=ENOMEM", kalendoPath(), "/H"},
                       {"ASAN_OPTIONS=detect_leaks=0"});  // the leak checker cannot run traced
    }
    close(Ends[1]);
    const std::optional<int> Ended = endWithin(Child, 20);
    close(Ends[0]);
    ASSERT_TRUE(Ended.has_value()) << "still writing after twenty seconds";
    const int Status = *Ended;
    std::string Report(256, '\0');
    std::rewind(Errors);
    Report.resize(std::fread(Report.data(), 1, Report.size(), Errors));
    std::fclose(Errors);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 255) << "status " << Status;
    EXPECT_TRUE(std::regex_match(Report, std::regex(reportPattern("Error 57 occurred")))) << Report;
}

// A write that takes nothing of a line and reports no error (strace makes the
// first one return 0) is refused, as error 57 with status 255: taken as
// progress it would be tried again for ever on a stream that takes nothing.
TEST(WriteTakingNothing, IsError57) {
    if (std::string(KALENDO_STRACE_PATH).empty()) {
        GTEST_SKIP() << "needs strace to make a write return 0";
    }
    const RunResult Result = runProgram(
        KALENDO_STRACE_PATH, {{"-qq", "-o", "/dev/null", "-e", "trace=write", "-e",
                               "inject=write:retval=0:when=1", kalendoPath(), "05/02/1990"},
                              {"ASAN_OPTIONS=detect_leaks=0"}});
    EXPECT_TRUE(std::regex_match(Result.Output, std::regex(reportPattern("Error 57 occurred"))))
        << Result.Output;
    EXPECT_EQ(Result.ExitStatus, 255);
}

// Ctrl-C while the NO87 echo waits on a full pipe: ignored like every other
// Ctrl-C, so the run goes on and every byte arrives.
TEST(Interrupt, DuringTheEchoStopsNothing) {
    int Ends[2];
    ASSERT_EQ(pipe(Ends), 0);
    const std::string Entry(100 * 1024, 'i');  // more than the pipe holds
    const pid_t Child = fork();
    if (Child == 0) {
        dup2(Ends[1], STDOUT_FILENO);
        close(Ends[0]);
        close(Ends[1]);
        replaceProcess({kalendoPath(), "05/02/1990"}, {"NO87=" + Entry});
    }
    close(Ends[1]);
    // Once the pipe is full, the echo's write is blocked.
    int Queued = 0;
    for (int Try = 0; Try < 2000 && Queued < 65536; ++Try) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ioctl(Ends[0], FIONREAD, &Queued);
    }
    ASSERT_GE(Queued, 65536);
    kill(Child, SIGINT);
    std::string Output;
    char Buffer[65536];
    ssize_t Got = 0;
    while ((Got = read(Ends[0], Buffer, sizeof Buffer)) > 0) {
        Output.append(Buffer, static_cast<std::size_t>(Got));
    }
    close(Ends[0]);
    int Status = 0;
    waitpid(Child, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "status " << Status;
    const std::string Expected = referenceFor({"05/02/1990"}, Entry);
    EXPECT_EQ(Output.size(), Expected.size());
    EXPECT_TRUE(Output == Expected);
}

#if defined(__SANITIZE_ADDRESS__)
#define KALENDO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALENDO_ADDRESS_SANITIZER 1
#endif
#endif

// Memory running out while the argument is copied ends as run-time error 14,
// never as a crash. The limit is raised step by step: below some limit even
// the C library cannot start (it fails before the program runs); from the
// first limit at which the program runs, every run either answers or
// reports error 14, and some run reports it.
TEST(ExhaustedMemory, IsRunTimeError14) {
#ifdef KALENDO_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
#endif
    const std::vector<std::string> Arguments(16, std::string(120000, 'm'));
    const std::string Report = reportPattern("Error 14 occurred");
    bool Started = false;
    bool Reported = false;
    for (long Limit = 2L << 20; Limit <= 256L << 20; Limit += 1L << 20) {
        RunRequest Request{Arguments, {}};
        Request.AddressSpaceLimit = Limit;
        const RunResult Result = runProgram(kalendoPath(), Request);
        if (Result.ExitStatus == 0) {
            EXPECT_EQ(Result.Output, referenceFor(Arguments));
            break;
        }
        if (Result.ExitStatus == 255) {
            Started = true;
            Reported = true;
            EXPECT_TRUE(std::regex_match(Result.Output, std::regex(Report))) << Result.Output;
            continue;
        }
        EXPECT_FALSE(Started) << "ended by signal " << Result.Signal << " at a limit of " << Limit;
    }
    EXPECT_TRUE(Reported);
}

// For a date no address-space limit gives error 14: below what the C run-time
// needs to start, the run ends before the program's first step, by SIGSEGV or
// with the C library's own message and status 127; from the first limit that
// lets it start (about a mebibyte for the static build, a few for a dynamically
// linked one), every run answers.
TEST(AddressSpaceLimit, NeverGivesADateError14) {
#ifdef KALENDO_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
#endif
    const std::string May2 = " \r\n May 2, 1990 is a Wednesday.\r\n";
    long FirstAnswer = 0;
    // Finely up to 2 MiB, where the static build starts; more coarsely beyond,
    // where a dynamically linked one does.
    for (long Limit = 256L << 10; Limit <= 32L << 20;
         Limit += Limit < 2L << 20 ? 16L << 10 : 256L << 10) {
        RunRequest Request{{"05/02/1990"}, {}};
        Request.AddressSpaceLimit = Limit;
        const RunResult Result = runProgram(kalendoPath(), Request);
        SCOPED_TRACE("a limit of " + std::to_string(Limit >> 10) + " KiB");
        if (Result.ExitStatus == 0) {
            EXPECT_EQ(Result.Output, May2);
            FirstAnswer = FirstAnswer == 0 ? Limit : FirstAnswer;
            continue;
        }
        EXPECT_EQ(FirstAnswer, 0) << "a larger limit than one that answered did not answer";
        EXPECT_EQ(Result.Output, "");
        const bool Segfault = Result.Signal == SIGSEGV;
        const bool LibraryRefused = Result.ExitStatus == 127 && !Result.Errors.empty() &&
                                    Result.Errors.find("Error 14") == std::string::npos;
        EXPECT_TRUE(Segfault || LibraryRefused) << "status " << Result.ExitStatus << ", signal "
                                                << Result.Signal << ": " << Result.Errors;
    }
    ASSERT_GT(FirstAnswer, 0) << "no limit up to 32 MiB answered";
#if KALENDO_STATIC_BUILD
    EXPECT_LE(FirstAnswer, 1536L << 10) << "the static build needs about a mebibyte";
    EXPECT_GT(FirstAnswer, 512L << 10) << "the static build needs about a mebibyte";
#endif
}

// The argument list is copied once, not two or three times: five mebibytes
// of arguments fit in an address space of 18 MiB.
TEST(LargeArguments, AreCopiedOnce) {
#ifdef KALENDO_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
#endif
    const std::vector<std::string> Arguments(40, std::string(131071, '5'));
    RunRequest Request{Arguments, {}};
    Request.AddressSpaceLimit = 18L << 20;
    Request.StackLimit = 64L << 20;  // room for the arguments themselves
    const RunResult Result = runProgram(kalendoPath(), Request);
    EXPECT_EQ(Result.Output, referenceFor(Arguments));
    EXPECT_EQ(Result.Errors, "");
    EXPECT_EQ(Result.ExitStatus, 0);
}

struct FailureRow {
    std::string Name;
    std::vector<std::string> Arguments{};
    std::vector<std::string> Environment{};
    OutputTarget Output = OutputTarget::File;
    bool IgnoreBrokenPipe = false;
    long FileSizeLimit = 0;
    bool IgnoreFileSizeSignal = false;
    std::string ExpectedErrors{};  // a regular expression; empty: nothing at all
    int ExitStatus = 0;
    int Signal = 0;
};

class OutputFailure : public ::testing::TestWithParam<FailureRow> {};

// A write the system refuses is reported, never passed off as success.
TEST_P(OutputFailure, IsReportedOnStandardError) {
    const FailureRow& Row = GetParam();
    RunRequest Request{Row.Arguments, Row.Environment};
    Request.Output = Row.Output;
    Request.IgnoreBrokenPipe = Row.IgnoreBrokenPipe;
    Request.FileSizeLimit = Row.FileSizeLimit;
    Request.IgnoreFileSizeSignal = Row.IgnoreFileSizeSignal;
    const RunResult Result = runProgram(kalendoPath(), Request);
    if (Row.ExpectedErrors.empty()) {
        EXPECT_EQ(Result.Errors, "");
    } else {
        EXPECT_TRUE(std::regex_match(Result.Errors, std::regex(Row.ExpectedErrors)))
            << Result.Errors;
    }
    EXPECT_EQ(Result.ExitStatus, Row.ExitStatus);
    EXPECT_EQ(Result.Signal, Row.Signal);
}

const std::string DeviceFailure = reportPattern("Error 57 occurred");
// At a file-size limit a coverage build's own counters cannot be written either,
// and its run-time library says so after the report.
const std::string DiskFullAtTheLimit = DiskFull + "(libgcov profiling error:[\\s\\S]*)?";

INSTANTIATE_TEST_SUITE_P(Writes, OutputFailure,
                         ::testing::Values(FailureRow{.Name = "HelpToFullDisk",
                                                      .Arguments = {"/H"},
                                                      .Output = OutputTarget::Full,
                                                      .ExpectedErrors = DiskFull,
                                                      .ExitStatus = 255},
                                           FailureRow{.Name = "AnswerToFullDisk",
                                                      .Arguments = {"05/02/1990"},
                                                      .Output = OutputTarget::Full,
                                                      .ExpectedErrors = DiskFull,
                                                      .ExitStatus = 255},
                                           FailureRow{.Name = "EchoToFullDisk",
                                                      .Arguments = {"05/02/1990"},
                                                      .Environment = {"NO87=x"},
                                                      .Output = OutputTarget::Full,
                                                      .ExpectedErrors = DiskFull,
                                                      .ExitStatus = 255},
                                           FailureRow{.Name = "ClosedOutput",
                                                      .Arguments = {"/H"},
                                                      .Output = OutputTarget::Closed,
                                                      .ExpectedErrors = DeviceFailure,
                                                      .ExitStatus = 255},
                                           FailureRow{.Name = "ErrorBlockToClosedOutput",
                                                      .Arguments = {"x"},
                                                      .Output = OutputTarget::Closed,
                                                      .ExpectedErrors = DeviceFailure,
                                                      .ExitStatus = 255},
                                           FailureRow{.Name = "BrokenPipeEndsQuietly",
                                                      .Arguments = {"/H"},
                                                      .Output = OutputTarget::BrokenPipe,
                                                      .ExitStatus = -1,
                                                      .Signal = SIGPIPE},
                                           FailureRow{.Name = "BrokenPipeIgnored",
                                                      .Arguments = {"/H"},
                                                      .Output = OutputTarget::BrokenPipe,
                                                      .IgnoreBrokenPipe = true,
                                                      .ExpectedErrors = DeviceFailure,
                                                      .ExitStatus = 255},
                                           // No more room for the output, as on a full disk.
                                           FailureRow{.Name = "FileSizeLimitReached",
                                                      .Arguments = {"/H"},
                                                      .FileSizeLimit = 100,
                                                      .IgnoreFileSizeSignal = true,
                                                      .ExpectedErrors = DiskFullAtTheLimit,
                                                      .ExitStatus = 255},
                                           FailureRow{.Name = "FileSizeLimitSignalEnds",
                                                      .Arguments = {"/H"},
                                                      .FileSizeLimit = 100,
                                                      .ExitStatus = -1,
                                                      .Signal = SIGXFSZ}),
                         RowName);

}  // namespace
}  // namespace kalendo::testing
