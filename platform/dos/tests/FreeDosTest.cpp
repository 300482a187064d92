// KALENDO.COM on a real DOS kernel: the FreeDOS boot floppy under QEMU, one
// boot a test, the boots run in parallel. Each boot runs its cases from a batch
// file on a hard disk, as the kernel's own shell types them: the process table's
// typable rows, memory blocks of every size through EXEC (MEMRUN.COM, which
// also checks the memory chain after each run), the DOS versions that
// VERSION= in CONFIG.SYS makes the kernel report, a device with no port behind
// it, Ctrl-C, the key prompt answered through QEMU's monitor, and a few
// processor models. A run's output goes to a file of its own on that disk, or
// for a run at the console through the BIOS teletype to QEMU's debug console
// (CONHOOK.COM); its exit status is read back with IF ERRORLEVEL. The boots
// leave those files in their folders for the tests of the runs.

#include "BatchCases.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/ProcessCases.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kalendo::testing {
namespace {

using kalendo::testing::PrintTo;

// A run at the console: its bytes are what the console shows after its marker.
struct ConsoleRun {
    DosCase Case;
    std::string Key;  // typed through QEMU's monitor once the key prompt shows; none: no prompt
};

struct Boot {
    std::string Name;
    std::string Version;         // for VERSION= in CONFIG.SYS; empty: the kernel's own
    std::string Cpu = "qemu32";  // QEMU's processor model
    std::vector<DosCase> Files;  // each run's output in a file of its own
    std::vector<ConsoleRun> Console;
};

constexpr std::size_t FirstConsoleRun =
    5000;  // the console runs' status files are numbered from here
// Every run is announced at the console before it starts (the file runs as
// "@@R" and their number, the console runs as "@@" and theirs), so a boot whose
// console shows nothing new for this long has stopped (a run that waits for
// ever, say) and is ended at once; before its first line, a loaded machine may
// take longer to start it.
constexpr int StallSeconds = 10;
constexpr int StartSeconds = 60;
constexpr int BootSeconds = 240;
const std::string FileRunMarker = "@@R";
const std::string ResultsFolder = "C:\\R\\";
const std::string KeyPrompt = "Hit any key to return to system";
const std::string May2 = " \r\n May 2, 1990 is a Wednesday.\r\n";

std::string reportPattern(const std::string& Error) {
    return "\\r\\n" + Error + " in " + ReportLocation + "\\r\\n";
}

const std::string& kalendoMap() {
    static const std::string Map =
        fileBytes(std::string(KALENDO_DOS_DIR) + "/KALENDO.COM.map").value_or("");
    return Map;
}

const std::string& kalendoImage() {
    static const std::string Image =
        fileBytes(std::string(KALENDO_DOS_DIR) + "/KALENDO.COM").value_or("");
    return Image;
}

// The bytes of the block from the prefix on that the program needs to start.
std::uint32_t memoryNeeded() {
    return mapSymbol(kalendoMap(), "__memory_needed").value_or(0);
}

// Every block from the smallest to the first that holds all the program needs,
// a few beyond it, then a spread up to 64 KB and past it.
std::vector<std::uint16_t> blockSizes() {
    const std::uint32_t Needed = (memoryNeeded() + 15) / 16;
    std::vector<std::uint16_t> Sizes;
    for (std::uint32_t Block = smallestBlock(kalendoImage()); Block <= 0x1001; ++Block) {
        if (Block <= Needed + 4 || Block % 0x80 == 0 || Block >= 0x0FFF) {
            Sizes.push_back(static_cast<std::uint16_t>(Block));
        }
    }
    Sizes.push_back(0x2000);
    return Sizes;
}

std::string hex4(std::uint16_t Value) {
    char Text[8];
    std::snprintf(Text, sizeof Text, "%04X", Value);
    return Text;
}

// The date in every block MEMRUN.COM gives; the blocks it gives are checked by
// BLOCK.COM, which writes the size of its own.
std::vector<DosCase> memoryCases() {
    const std::uint32_t Needed = memoryNeeded();
    std::vector<DosCase> Cases;
    for (const std::uint16_t Block : {smallestBlock(kalendoImage()), std::uint16_t{0x0800}}) {
        Cases.push_back({"Memrun_GivesABlockOf" + hex4(Block),
                         {},
                         "MEMRUN " + hex4(Block) + " BLOCK.COM",
                         {},
                         hex4(Block) + "\r\n",
                         false,
                         0,
                         std::nullopt,
                         true});
    }
    for (const std::uint16_t Block : blockSizes()) {
        const bool Fits = std::min<std::uint32_t>(std::uint32_t{Block} * 16, 0x10000) >= Needed;
        Cases.push_back({"Block" + hex4(Block) + (Fits ? "_Answers" : "_IsNoRoom"),
                         {},
                         "MEMRUN " + hex4(Block) + " KALENDO.COM 05/02/1990",
                         {},
                         Fits ? May2 : reportPattern("Error 14 occurred"),
                         !Fits,
                         Fits ? 0 : 255,
                         std::nullopt,
                         true});
    }
    return Cases;
}

// AUX with no port behind it: each byte a critical error, the report on
// standard error, the console.
ConsoleRun auxCase(const std::string& Error) {
    return {{"Console_AuxWithNoPort",
             {},
             "KALENDO 05/02/1990>AUX",
             {},
             reportPattern(Error),
             true,
             255},
            ""};
}

// The console's own runs: the smallest block, refused at start-up before the
// console is asked about, so with no key prompt; the key prompt after the
// probe's report, answered through the monitor; AUX with no port behind it,
// whose every byte is a critical error; and last, Ctrl-C typed just before a
// help run, which DOS echoes and the program does nothing about. After any
// Ctrl-C this kernel fails the next critical error of any program with an
// invalid opcode, so nothing follows it.
std::vector<ConsoleRun> consoleCases(const std::string& AuxError) {
    const std::string Prompt = "\\r\\n" + KeyPrompt + "\\r\\n";
    return {{{"Console_TheAnswer", {}, "KALENDO 05/02/1990", {}, May2}, ""},
            {{"Console_TheHelpScreen", {}, "KALENDO /H", {}, expectedScreens().Help}, ""},
            {{"Console_NoRoomAtStartUpHasNoPrompt",
              {},
              "MEMRUN " + hex4(smallestBlock(kalendoImage())) + " KALENDO.COM 05/02/1990",
              {},
              reportPattern("Error 14 occurred") + "=FF",
              true,
              255},
             ""},
            {{"Console_KeyPromptAfterAReport",
              {},
              "KPROBE 6",
              {},
              reportPattern("Error 06 occurred") + Prompt,
              true,
              255},
             "spc"},
            auxCase(AuxError),
            {{"Console_ControlCBeforeTheOutput",
              {},
              "MEMRUN C0000 KALENDO.COM /H",
              {},
              "^C\r\n" + expectedScreens().Help + "=00"},
             ""}};
}

// The rows on the other processor models: the help and error screens and the
// floating-point entry, where the processor's own unit is used or not.
std::vector<DosCase> processorCases() {
    std::vector<DosCase> Cases;
    for (DosCase& Case : processRowCases({"\"'"}, "KALENDO")) {
        if (Case.Name.starts_with("HelpAndErrorBlock_") ||
            Case.Name.starts_with("FloatingPointEntry_")) {
            Cases.push_back(std::move(Case));
        }
    }
    return Cases;
}

// A version boot: the date and the help screen, answered, or both refused with
// Refusal and ExitStatus.
Boot versionBoot(const std::string& Name, const std::string& Version,
                 const std::optional<std::string>& Refusal = std::nullopt, int ExitStatus = 0) {
    return {Name,
            Version,
            "qemu32",
            {{"Date", {}, "KALENDO 05/02/1990", {}, Refusal.value_or(May2), false, ExitStatus},
             {"Help",
              {},
              "KALENDO /H",
              {},
              Refusal.value_or(expectedScreens().Help),
              false,
              ExitStatus}},
            {}};
}

std::vector<Boot> boots() {
    std::vector<DosCase> Shell = processRowCases({"\"'"}, "KALENDO");
    for (DosCase& Case : probeCases("KPROBE")) {
        Shell.push_back(std::move(Case));
    }
    std::vector<Boot> Boots{{"Shell", "", "qemu32", Shell, consoleCases("Error 57 occurred")},
                            {"Memory", "", "qemu32", memoryCases(), {}}};
    // MS-DOS 1 has no handles and keeps no exit status: nothing is written.
    Boots.push_back(versionBoot("Version1_00", "1.0", "", 0));
    Boots.push_back(versionBoot("Version2_00", "2.0", "Internal errorInternal error", 255));
    for (const char* const Version : {"2.10", "3.30", "5.0", "6.22"}) {
        std::string Name = std::string("Version") + Version;
        std::replace(Name.begin(), Name.end(), '.', '_');
        Boot Served = versionBoot(Name, Version);
        Served.Console = {auxCase("Error 57 occurred")};
        Boots.push_back(std::move(Served));
    }
    for (const char* const Cpu : {"486", "pentium"}) {
        Boots.push_back({std::string("Processor_") + Cpu, "", Cpu, processorCases(), {}});
    }
    return Boots;
}

std::string folderOf(const std::string& BootName) {
    return std::string(KALENDO_FREEDOS_SESSIONS) + "/" + BootName;
}

bool run(const std::string& Command) {
    return std::system(Command.c_str()) == 0;
}

std::string configFor(const Boot& Setup) {
    std::string Config = "SWITCHES=/N\r\nFILES=20\r\nBUFFERS=20\r\n";
    if (!Setup.Version.empty()) {
        Config += "VERSION=" + Setup.Version + "\r\n";
    }
    return Config + "SHELL=A:\\COMMAND.COM /E:1024 /P\r\n";
}

// The runs, from C:, where they read and write far faster than on the floppy.
std::string batchFor(const Boot& Setup) {
    std::string Batch = "@ECHO OFF\r\nCONHOOK.COM\r\nBREAK OFF\r\n" +
                        batchLines(Setup.Files, ResultsFolder, FileRunMarker);
    for (std::size_t Index = 0; Index < Setup.Console.size(); ++Index) {
        Batch += "ECHO @@" + std::to_string(Index) + "\r\n" + Setup.Console[Index].Case.Command +
                 "\r\n" + statusLines(ResultsFolder, FirstConsoleRun + Index);
    }
    return Batch + "ECHO @@END\r\nQEXIT.COM\r\n";
}

// What the console showed for the console run numbered Index: all after its marker.
std::string consoleOutput(const std::string& Console, std::size_t Index) {
    const std::string Marker = "@@" + std::to_string(Index) + "\r\n";
    const std::size_t Start = Console.find(Marker);
    if (Start == std::string::npos) {
        return "";
    }
    const std::size_t From = Start + Marker.size();
    return Console.substr(From, Console.find("@@", From) - From);
}

// Types Key at the machine's keyboard through the monitor, which reads its
// commands from the other end of Monitor.
void sendKey(int Monitor, const std::string& Key) {
    const std::string Command = "sendkey " + Key + "\n";
    EXPECT_EQ(send(Monitor, Command.data(), Command.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(Command.size()))
        << "the monitor did not take the key";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// How a boot ended: in time or not, stopped for want of progress or not, and,
// when QEMU ended, how.
struct BootEnd {
    bool InTime = false;
    bool Stalled = false;
    int Status = 0;
};

// Boots Setup's floppy and waits for the machine to end, at most Seconds, and
// ends it once its console has shown nothing new for StallSeconds; each key
// prompt of a console run is answered once it shows. QEMU's monitor reads
// its commands from a socket pair on its standard input, which has no path and
// so no limit on the build folder's depth; what QEMU itself says goes to
// qemu.log in the boot's folder.
BootEnd bootAndWait(const Boot& Setup, const std::string& Folder, int Seconds) {
    const std::string Console = Folder + "/console.log";
    std::array<int, 2> Monitor{-1, -1};
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, Monitor.data()), 0);
    const pid_t Child = fork();
    if (Child == 0) {
        const int Log = open((Folder + "/qemu.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(Monitor[1], STDIN_FILENO);
        dup2(Log, STDOUT_FILENO);
        dup2(Log, STDERR_FILENO);
        close(Monitor[0]);
        replaceProcess({KALENDO_QEMU_PATH,
                        "-nodefaults",
                        "-display",
                        "none",
                        "-no-reboot",
                        "-m",
                        "16",
                        "-cpu",
                        Setup.Cpu,
                        "-drive",
                        "if=floppy,index=0,format=raw,file=" + Folder + "/a.img",
                        "-drive",
                        "if=ide,index=0,format=raw,file=" + Folder + "/c.img",
                        "-boot",
                        "a",
                        "-device",
                        "isa-debug-exit,iobase=0xf4,iosize=0x04",
                        "-debugcon",
                        "file:" + Console,
                        "-monitor",
                        "stdio"},
                       {"PATH=/usr/bin:/bin"});
    }
    close(Monitor[1]);
    // The program pauses after the prompt and then throws away the keys typed
    // so far, so a key that came too early is lost on a slow machine: it is
    // typed again each second for as long as the prompt stands unanswered.
    using Clock = std::chrono::steady_clock;
    std::vector<std::optional<Clock::time_point>> Typed(Setup.Console.size());
    BootEnd End;
    std::size_t ShownBefore = 0;
    Clock::time_point Progress = Clock::now();
    const auto watch = [&] {
        const std::string Shown = fileBytes(Console).value_or("");
        if (Shown.size() != ShownBefore) {
            ShownBefore = Shown.size();
            Progress = Clock::now();
        } else if (Clock::now() - Progress >
                   std::chrono::seconds(ShownBefore == 0 ? StartSeconds : StallSeconds)) {
            End.Stalled = true;
            kill(Child, SIGKILL);
        }
        for (std::size_t Index = 0; Index < Setup.Console.size(); ++Index) {
            const std::string& Key = Setup.Console[Index].Key;
            if (!Key.empty() && consoleOutput(Shown, Index).ends_with(KeyPrompt) &&
                (!Typed[Index] || Clock::now() - *Typed[Index] > std::chrono::seconds(1))) {
                sendKey(Monitor[0], Key);
                Typed[Index] = Clock::now();
            }
        }
    };
    End.InTime = endsWithin(
        Child, Seconds,
        [&End](int Status) {
            End.Status = Status;
            return true;
        },
        watch);
    close(Monitor[0]);
    return End;
}

// A 32 MB disk for C:: a partition table of one FAT16 partition from sector
// 2048, the partition formatted; mtools reaches it at Partition's offset.
constexpr std::uint32_t DiskSectors = 65536;
constexpr std::uint32_t PartitionStart = 2048;
const std::string Partition = "@@" + std::to_string(PartitionStart * 512);

bool makeDisk(const std::string& Path) {
    std::string Sector(512, '\0');
    const std::array<unsigned char, 8> Entry{0x80, 0xFE, 0xFF, 0xFF, 0x0E, 0xFE, 0xFF, 0xFF};
    std::copy(Entry.begin(), Entry.end(), Sector.begin() + 0x1BE);
    for (const auto& [At, Value] :
         {std::pair{0x1C6, PartitionStart}, std::pair{0x1CA, DiskSectors - PartitionStart}}) {
        for (int Byte = 0; Byte < 4; ++Byte) {
            Sector[static_cast<std::size_t>(At + Byte)] = static_cast<char>(Value >> (8 * Byte));
        }
    }
    Sector[510] = '\x55';
    Sector[511] = '\xAA';
    {
        std::ofstream Disk(Path, std::ios::binary);
        Disk << Sector;
        Disk.seekp(std::streamoff{DiskSectors} * 512 - 1);
        Disk.put('\0');
    }
    return run("'" KALENDO_MKFS_FAT "' -F 16 --offset " + std::to_string(PartitionStart) + " -h " +
               std::to_string(PartitionStart) + " '" + Path + "' >/dev/null");
}

// The run whose marker the console showed last, by its name.
std::string runLastBegun(const Boot& Setup, const std::string& Shown) {
    const std::size_t At = Shown.rfind("@@");
    if (At == std::string::npos) {
        return "its start, before the first run";
    }
    const bool FileRun = Shown.compare(At, FileRunMarker.size(), FileRunMarker) == 0;
    const std::size_t Digits = At + (FileRun ? FileRunMarker.size() : 2);
    if (Digits >= Shown.size() || std::isdigit(static_cast<unsigned char>(Shown[Digits])) == 0) {
        return "its last line";
    }
    const std::size_t Index = std::stoul(Shown.substr(Digits));
    if (FileRun && Index < Setup.Files.size()) {
        return "the run " + Setup.Files[Index].Name;
    }
    return !FileRun && Index < Setup.Console.size()
               ? "the console run " + Setup.Console[Index].Case.Name
               : "an unknown run";
}

// The last Count lines of Text.
std::string lastLines(const std::string& Text, std::size_t Count) {
    std::size_t From = Text.size();
    for (std::size_t Line = 0; Line <= Count; ++Line) {
        if (From == 0 || (From = Text.rfind('\n', From - 1)) == std::string::npos) {
            return Text;
        }
    }
    return Text.substr(From + 1);
}

// Which images a boot ran, so that a run is never checked against a boot of
// another build.
std::string imagesIdentity() {
    const std::string Probe = fileBytes(std::string(KALENDO_DOS_DIR) + "/KPROBE.COM").value_or("");
    return std::to_string(std::hash<std::string>{}(kalendoImage() + Probe));
}

class FreeDosBoot : public ::testing::TestWithParam<Boot> {};

// The floppy boots with the boot's CONFIG.SYS and goes on to C:, which holds
// the images, the helpers and the runs; the results are copied out of its
// folder R once the machine has ended.
TEST_P(FreeDosBoot, RunsEveryCase) {
    const Boot& Setup = GetParam();
    const std::string Folder = folderOf(Setup.Name);
    const std::string Floppy = "'" + Folder + "/a.img'";
    const std::string Disk = "'" + Folder + "/c.img'" + Partition;
    ASSERT_TRUE(run("rm -rf '" + Folder + "' && mkdir -p '" + Folder + "'"));
    ASSERT_TRUE(run("cp '" KALENDO_FREEDOS_FLOPPY "' " + Floppy));
    ASSERT_TRUE(makeDisk(Folder + "/c.img"));
    std::ofstream(Folder + "/CONFIG.SYS", std::ios::binary) << configFor(Setup);
    std::ofstream(Folder + "/AUTOEXEC.BAT", std::ios::binary) << "@ECHO OFF\r\nC:\r\nRUN.BAT\r\n";
    std::ofstream(Folder + "/RUN.BAT", std::ios::binary) << batchFor(Setup);
    std::string Files = "'" + Folder + "/RUN.BAT'";
    ASSERT_TRUE(run("mcopy -o -i " + Floppy + " '" + Folder + "/CONFIG.SYS' '" + Folder +
                    "/AUTOEXEC.BAT' ::/"));
    for (const char* const Image : {"KALENDO.COM", "KPROBE.COM"}) {
        Files += " '" KALENDO_DOS_DIR "/" + std::string(Image) + "'";
    }
    for (const char* const Helper : {"CONHOOK.COM", "MEMRUN.COM", "BLOCK.COM", "QEXIT.COM"}) {
        Files += " '" KALENDO_FREEDOS_HELPERS "/" + std::string(Helper) + "'";
    }
    ASSERT_TRUE(run("mcopy -o -i " + Disk + " " + Files + " ::/ && mmd -i " + Disk + " ::/R"));
    const BootEnd End = bootAndWait(Setup, Folder, BootSeconds);
    const std::string Shown = fileBytes(Folder + "/console.log").value_or("");
    const std::string Said = fileBytes(Folder + "/qemu.log").value_or("");
    // QEXIT.COM ends QEMU through isa-debug-exit, with (0 << 1) | 1; a QEMU that
    // refuses its arguments ends with 1 too, so the batch must also have run
    // to its last line.
    std::string Ended;
    if (End.Stalled) {
        Ended = "its console showed nothing new for " +
                std::to_string(Shown.empty() ? StartSeconds : StallSeconds) + " s, in " +
                runLastBegun(Setup, Shown);
    } else if (!End.InTime) {
        Ended = "the machine did not end within " + std::to_string(BootSeconds) + " s, in " +
                runLastBegun(Setup, Shown);
    } else if (!WIFEXITED(End.Status) || WEXITSTATUS(End.Status) != 1) {
        Ended = "QEMU ended with status " + std::to_string(End.Status);
    } else if (Shown.find("@@END") == std::string::npos) {
        Ended = "the batch file did not run to its end, after " + runLastBegun(Setup, Shown);
    }
    EXPECT_TRUE(run("mcopy -n -s -i " + Disk + " ::/R '" + Folder + "/'"));
    std::ofstream(Folder + "/ended.txt", std::ios::binary) << imagesIdentity() << "\n" << Ended;
    EXPECT_EQ(Ended, "") << "\nthe console's last lines:\n"
                         << lastLines(Shown, 12) << "\nQEMU said:\n"
                         << Said;
}

INSTANTIATE_TEST_SUITE_P(Boots, FreeDosBoot, ::testing::ValuesIn(boots()), RowName);

// A run of a boot, by the boot's name and its own.
struct BootRun {
    std::string Name;
    std::string Boot;
    std::size_t Index;
    DosCase Case;
    bool AtTheConsole;
};

std::vector<BootRun> bootRuns() {
    std::vector<BootRun> Runs;
    for (const Boot& Each : boots()) {
        for (std::size_t Index = 0; Index < Each.Files.size(); ++Index) {
            Runs.push_back({Each.Name + "_" + Each.Files[Index].Name, Each.Name, Index,
                            Each.Files[Index], false});
        }
        for (std::size_t Index = 0; Index < Each.Console.size(); ++Index) {
            Runs.push_back({Each.Name + "_" + Each.Console[Index].Case.Name, Each.Name, Index,
                            Each.Console[Index].Case, true});
        }
    }
    return Runs;
}

class OnFreeDos : public ::testing::TestWithParam<BootRun> {};

// Each run is checked once its boot has ended, also where that boot ended
// early: then a run that had not finished fails, saying so.
TEST_P(OnFreeDos, WritesExactlyTheBytesWithItsStatus) {
    const BootRun& Run = GetParam();
    const std::string Results = folderOf(Run.Boot) + "/R";
    const std::optional<std::string> Record = fileBytes(folderOf(Run.Boot) + "/ended.txt");
    ASSERT_TRUE(Record.has_value())
        << "the boot " << Run.Boot << " has not run: Boots/FreeDosBoot.RunsEveryCase/" << Run.Boot;
    const std::size_t Identity = Record->find('\n');
    ASSERT_EQ(Record->substr(0, Identity), imagesIdentity())
        << "the boot " << Run.Boot << " ran another build of the images: run it again";
    const std::string Ended = Record->substr(Identity + 1);
    if (!Ended.empty()) {
        const std::string Shown = fileBytes(folderOf(Run.Boot) + "/console.log").value_or("");
        const std::string Marker =
            (Run.AtTheConsole ? "@@" : FileRunMarker) + std::to_string(Run.Index) + "\r\n";
        const std::size_t Begun = Shown.find(Marker);
        ASSERT_TRUE(Begun != std::string::npos &&
                    Shown.find("@@", Begun + Marker.size()) != std::string::npos)
            << "the boot " << Run.Boot << " ended before this run: " << Ended;
    }
    SCOPED_TRACE(Ended.empty() ? "its boot ran to its end"
                               : "its boot ended after this run: " + Ended);
    if (!Run.AtTheConsole) {
        expectRun(Run.Case, Results, Run.Index);
        return;
    }
    // The console run's bytes stand in place of an output file.
    const std::string Console = fileBytes(folderOf(Run.Boot) + "/console.log").value_or("");
    const std::size_t Number = FirstConsoleRun + Run.Index;
    std::ofstream(sessionFile(Results, 'O', Number), std::ios::binary)
        << consoleOutput(Console, Run.Index);
    expectRun(Run.Case, Results, Number);
}

INSTANTIATE_TEST_SUITE_P(Runs, OnFreeDos, ::testing::ValuesIn(bootRuns()), RowName);

}  // namespace
}  // namespace kalendo::testing
