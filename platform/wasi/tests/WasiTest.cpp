// What the WASI build is beyond the process rows, under Node's WASI: a module
// within its bound that any WASI runtime runs, a page within its own, a
// refused write reported as on the other platforms, the report's address, and
// the key prompt at a terminal, which a runtime hands over a line at a time.

#include "tests/support/ChildProcess.hpp"
#include "tests/support/NamedRows.hpp"
#include "tests/support/TerminalHarness.hpp"

#include <dirent.h>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>

namespace kalendo::testing {
namespace {

using kalendo::testing::PrintTo;

constexpr std::size_t ModuleBound = 20 * 1024;
constexpr std::size_t SiteBound = 64 * 1024;

TEST(WasiModule, StaysWithin20KiB) {
    const std::size_t Size = fileBytes(kalendoPath()).value_or("").size();
    EXPECT_GT(Size, 0U);
    EXPECT_LE(Size, ModuleBound) << "kalendo.wasm is " << Size << " bytes";
}

// The module names nothing but WASI preview 1 among its imports, so that every
// WASI runtime runs it.
TEST(WasiModule, ImportsOnlyWasiPreview1) {
    const std::string Script =
        "const m = new WebAssembly.Module(require('fs').readFileSync(process.argv[1]));"
        "for (const i of WebAssembly.Module.imports(m)) console.log(i.module + ' ' + i.name);";
    const RunResult Result =
        runProgram(KALENDO_NODE_PATH, {{"-e", Script, kalendoPath()}, {"PATH=/usr/bin:/bin"}});
    ASSERT_EQ(Result.ExitStatus, 0) << Result.Errors;
    EXPECT_NE(Result.Output, "");
    EXPECT_TRUE(std::regex_match(Result.Output, std::regex("(wasi_snapshot_preview1 [a-z_]+\n)+")))
        << Result.Output;
}

// Every file of the page, the module among them.
TEST(WasiSite, StaysWithin64KiB) {
    const std::string Site = KALENDO_WASI_SITE;
    DIR* const Folder = opendir(Site.c_str());
    ASSERT_NE(Folder, nullptr) << Site;
    std::size_t Total = 0;
    std::size_t Files = 0;
    while (const dirent* const Entry = readdir(Folder)) {
        struct stat About {};
        if (stat((Site + "/" + Entry->d_name).c_str(), &About) == 0 && S_ISREG(About.st_mode)) {
            Total += static_cast<std::size_t>(About.st_size);
            ++Files;
        }
    }
    closedir(Folder);
    EXPECT_GE(Files, 4U) << "index.html, kalendo.wasm, the script and the style";
    EXPECT_LE(Total, SiteBound) << "the page's " << Files << " files are " << Total << " bytes";
}

struct RefusalRow {
    std::string Name;
    OutputTarget Output;
    std::string Error;
};

class WasiRefusedWrite : public ::testing::TestWithParam<RefusalRow> {};

// A write the runtime refuses is the run-time error it is elsewhere, reported on
// standard error when standard output refuses the report too.
TEST_P(WasiRefusedWrite, IsReportedWithStatus255) {
    RunRequest Request{{"05/02/1990"}, {}};
    Request.Output = GetParam().Output;
    const RunResult Result = runProgram(kalendoPath(), Request);
    EXPECT_EQ(Result.Errors,
              "\r\n" + GetParam().Error + " in module KALENDO  at address 0000:0000\r\n");
    EXPECT_EQ(Result.ExitStatus, 255);
}

INSTANTIATE_TEST_SUITE_P(Writes, WasiRefusedWrite,
                         ::testing::Values(RefusalRow{"FullDisk", OutputTarget::Full,
                                                      "Error 61 occurred"},
                                           RefusalRow{"OutputForReadingOnly",
                                                      OutputTarget::ReadOnly, "Error 57 occurred"}),
                         RowName);

// WebAssembly keeps no code address that a program can read: the report names
// 0000:0000, and with the streams not a terminal, no key prompt follows.
TEST(WasiReport, NamesTheAddressZero) {
    const RunResult Result = runProgram(probePath(), {{"6", "first"}, {}});
    EXPECT_EQ(Result.Output,
              "first\r\n\r\nError 06 occurred in module KALENDO  at address 0000:0000\r\n");
    EXPECT_EQ(Result.ExitStatus, 255);
}

using WasiKeyPrompt = PseudoTerminal;

// At a terminal the prompt follows the report, and the runtime hands the keys
// over a line at a time: the wait ends with Enter and takes the whole line, so
// that nothing of it is left for the next reader.
TEST_F(WasiKeyPrompt, AtATerminalTakesTheWholeLine) {
    start({KALENDO_NODE_PATH, "--no-warnings", KALENDO_WASI_RUNNER, probePath(), "a:36"}, {});
    readUntil("system");
    EXPECT_EQ(Output,
              "\r\nError 06 occurred in module KALENDO  at address 0000:0000\r\n\r\nHit any key "
              "to return to system");
    ASSERT_EQ(write(Master, "key\n", 4), 4);
    const int Status = endOfChild();
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 255) << "status " << Status;
    readUntil("\r\n");
    EXPECT_TRUE(Output.ends_with("systemkey\n\r\n")) << "the echoed line, then CR LF: " << Output;
    int Waiting = 0;
    ASSERT_EQ(ioctl(Slave, FIONREAD, &Waiting), 0);
    EXPECT_EQ(Waiting, 0) << "a part of the line was left";
}

// A WASI runtime gives the program no signals: Ctrl-C is the runtime's own,
// and ends the run as it ends the runtime.
TEST_F(WasiKeyPrompt, ControlCIsTheRuntimes) {
    start({KALENDO_NODE_PATH, "--no-warnings", KALENDO_WASI_RUNNER, probePath(), "a:36"}, {});
    readUntil("system");
    ASSERT_EQ(write(Master, "\x03", 1), 1);
    const int Status = endOfChild();
    EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGINT) << "status " << Status;
}

}  // namespace
}  // namespace kalendo::testing
