#pragma once
// The program as a user meets it, as rows of a table: arguments and
// environment in, the block written and the exit status out. The same rows run
// against the build beside the tests, the Windows build under Wine and the
// MS-DOS build under DOSBox.

#include "NamedRows.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kalendo::testing {

// The block a run writes after the NO87 echo.
enum class Block : std::uint8_t { Help, Error, Answer };

struct ProcessCase {
    std::string Name;
    std::vector<std::string> Arguments;    // after the program's name
    std::vector<std::string> Environment;  // the whole environment
    Block Expected;
    std::string Sentence;  // the answer's sentence, for Block::Answer
    std::string Echo;      // the NO87 line before the block, without its line end; empty: none
    bool TwoEntriesOfOneName = false;  // an environment only POSIX can hold
};

// A date argument and its sentence; an empty sentence is the error block.
ProcessCase dateCase(std::string Name, std::string Argument, std::string Sentence);

std::vector<ProcessCase> helpAndErrorCases();
std::vector<ProcessCase> floatingPointEntryCases();
std::vector<ProcessCase> separatorCases();
std::vector<ProcessCase> rangeCases();
std::vector<ProcessCase> fieldCases();  // fields with more than digits
std::vector<ProcessCase> weekdayCases();
std::vector<ProcessCase> lookAlikeCases();  // characters that only look like date characters

// The tables above by their names, in this order: the one list that every run
// of the rows (natively, under Wine, under DOSBox, on the DOS model) reads.
struct ProcessTable {
    std::string Name;
    std::vector<ProcessCase> Cases;
};
std::vector<ProcessTable> processTables();

// Every row of every table, each named after its table and itself.
std::vector<ProcessCase> everyProcessRow();

// The screens as the tests expect them, read from tests/expected on first use.
struct ExpectedScreens {
    std::string Help;
    std::string Error;
};
const ExpectedScreens& expectedScreens();

// Every byte Case should write.
std::string expectedBytes(const ProcessCase& Case);

// Where those bytes come from, for a failure to name.
std::string expectationSource(const ProcessCase& Case);

}  // namespace kalendo::testing
