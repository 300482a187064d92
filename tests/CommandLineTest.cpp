// The Windows command line split into arguments, as Windows programs split it:
// typed lines, and every short word quoted as a Windows parent quotes it.

#include "platform/windows/CommandLine.hpp"

#include "tests/support/NamedRows.hpp"
#include "tests/support/WindowsQuoting.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kalendo::testing {
namespace {

// The rows below print by their names.
using kalendo::testing::PrintTo;

// Splits whole command lines and compares the words with those expected, first for typed lines and
// then for a round trip through the quoting helper. The splitter writes its words one after
// another into a buffer, each ended by a zero, and returns their number; this helper turns them
// back into strings. The program's name at the front of a line is not among the words.
std::vector<std::wstring> argumentsOf(const std::wstring& Line) {
    // The splitter is told no size, so the buffer has to be large enough beforehand: the length of
    // the line and one more for a final zero.
    std::wstring Out(Line.size() + 1, L'\0');
    const std::size_t Count = platform::splitArguments(Line.c_str(), Out.data());
    std::vector<std::wstring> Words;
    for (std::size_t Index = 0, At = 0; Index < Count; ++Index) {
        // Reads up to the next zero. For "12/25" and "/2026" the words start at 0 and 6; an empty
        // word is a lone zero and moves At by 1.
        Words.emplace_back(Out.c_str() + At);
        At += Words.back().size() + 1;
    }
    return Words;
}

struct LineRow {
    std::string Name;
    std::wstring Line;
    std::vector<std::wstring> Arguments;
};

class CommandLine : public ::testing::TestWithParam<LineRow> {};

TEST_P(CommandLine, SplitsAsWindowsProgramsDo) {
    EXPECT_EQ(argumentsOf(GetParam().Line), GetParam().Arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, CommandLine,
    ::testing::Values(
        LineRow{"NameAlone", L"kalendo", {}}, LineRow{"NameAndBlanks", L"kalendo   ", {}},
        LineRow{"Date", L"kalendo 12/25/2026", {L"12/25/2026"}},
        LineRow{"BlankBeforeARedirection", L"kalendo 12/25/2026 ", {L"12/25/2026"}},
        LineRow{"BlanksBeforeTheDate", L"kalendo    05/02/1990", {L"05/02/1990"}},
        LineRow{"TabSeparates", L"kalendo\t/h", {L"/h"}},
        LineRow{"QuotedDate", L"kalendo \"12/25/2026\"", {L"12/25/2026"}},
        LineRow{"QuotedTrailingBlank", L"kalendo \"12/25/2026 \"", {L"12/25/2026 "}},
        LineRow{"TwoWords", L"kalendo 12/25 /2026", {L"12/25", L"/2026"}},
        LineRow{"EscapedQuote", L"kalendo 05/02\\\"1990", {L"05/02\"1990"}},
        LineRow{"BackslashesAlone", L"kalendo 05\\\\02", {L"05\\\\02"}},
        LineRow{"PairOfBackslashesBeforeAQuote", L"kalendo a\\\\\"b c\"", {L"a\\b c"}},
        LineRow{"ThreeBackslashesBeforeAQuote", L"kalendo a\\\\\\\"b", {L"a\\\"b"}},
        LineRow{"TwoQuotesInsideQuotes", L"kalendo \"a\"\"b\"", {L"a\"b"}},
        LineRow{"QuotesInsideAWord", L"kalendo a\"b c\"d", {L"ab cd"}},
        LineRow{"EmptyQuotes", L"kalendo \"\"", {L""}},
        LineRow{"TwoEmptyQuotes", L"kalendo \"\" \"\"", {L"", L""}},
        LineRow{"UnendedQuote", L"kalendo \"05/02/1990 ", {L"05/02/1990 "}},
        LineRow{"QuotedNameWithABlank", L"\"C:\\Program Files\\kalendo.exe\" /h", {L"/h"}},
        LineRow{"NameKeepsItsBackslashes", L"\"C:\\dir\\\"kalendo.exe /h", {L"/h"}},
        LineRow{"NameEndsAtATab", L"kalendo.exe\t05/02/1990", {L"05/02/1990"}}),
    RowName);

// Every word of up to six characters from the ones the rules treat apart,
// quoted as a Windows parent quotes an argument, comes back whole, alone and
// between two others.
TEST(CommandLine, GivesBackEveryQuotedWord) {
    const std::wstring Alphabet = L"a \t\"\\";
    std::vector<std::wstring> Words{L""};
    // Each pass lengthens only the words added by the pass before, so no word comes twice. Five
    // characters and lengths 0 to 6 give 1 + 5 + 25 + 125 + 625 + 3125 + 15625 = 19531 words.
    for (std::size_t Start = 0, Length = 0; Length < 6; ++Length) {
        // Taken before the inner loop, which makes Words grow while it runs.
        const std::size_t End = Words.size();
        for (std::size_t Index = Start; Index < End; ++Index) {
            for (const wchar_t Character : Alphabet) {
                Words.push_back(Words[Index] + Character);
            }
        }
        Start = End;
    }
    for (const std::wstring& Word : Words) {
        const std::wstring Quoted = quotedArgument(Word);
        ASSERT_EQ(argumentsOf(L"kalendo " + Quoted), std::vector<std::wstring>{Word})
            << Quoted.size();
        // The neighbours test the borders: a quoted name with a blank, a word ending in a
        // backslash just before the blank, and a tab instead of a blank after the word.
        ASSERT_EQ(argumentsOf(L"\"k a\" x\\ " + Quoted + L"\t\"y\""),
                  (std::vector<std::wstring>{L"x\\", Word, L"y"}));
    }
}

}  // namespace
}  // namespace kalendo::testing
