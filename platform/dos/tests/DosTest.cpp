// KALENDO.COM under DOSBox: every row of the process table that a batch line
// can type, with NO87 set by SET, and the cases only MS-DOS has (the refusal
// of MS-DOS 2.00, the error probe's report), all in one DOSBox session. Each
// run's output is redirected to a file of its own and its exit status read
// back with IF ERRORLEVEL; the session runs first, as a test of its own, and
// leaves those files in the session folder for the tests of the rows.

#include "platform/dos/tests/BatchCases.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/ProcessCases.hpp"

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

std::vector<DosCase> dosCases() {
    std::vector<DosCase> Cases = processRowCases({}, "KALENDO");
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
    for (DosCase& Case : probeCases("KPROBE")) {
        Cases.push_back(std::move(Case));
    }
    return Cases;
}

const std::string SessionDrive = std::string(KALENDO_DOS_SESSION_DIR) + "/C";

// Runs DOSBox on the session folder; true when it ended by itself in time.
bool runDosBox(const std::string& Folder) {
    const pid_t Child = fork();
    if (Child == 0) {
        replaceProcess({KALENDO_DOSBOX_PATH, "-conf", Folder + "/dosbox.conf", "-noconsole"},
                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + Folder,
                        "PATH=/usr/bin:/bin"});
    }
    return endsWithin(Child, 120,
                      [](int Status) { return WIFEXITED(Status) && WEXITSTATUS(Status) == 0; });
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
    std::ofstream(Drive + "/RUN.BAT", std::ios::binary) << "@ECHO OFF\r\n"
                                                        << batchLines(dosCases(), "");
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
    expectRun(Case, SessionDrive, Index);
}

INSTANTIATE_TEST_SUITE_P(Table, UnderDosBox, ::testing::ValuesIn(dosCases()), RowName);

// A program of this kind is copied to floppies and loaded into crowded memory:
// the image stays within 18 KiB.
TEST(DosImage, StaysWithin18KiB) {
    struct stat Image {};
    ASSERT_EQ(stat(KALENDO_DOS_DIR "/KALENDO.COM", &Image), 0);
    EXPECT_LE(Image.st_size, 18 * 1024);
    RecordProperty("bytes", std::to_string(Image.st_size));
}

}  // namespace
}  // namespace kalendo::testing
