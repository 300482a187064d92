// The argument as the program reads it from the command tail, in process.

#include "app/MainRoutine.hpp"

#include "tests/support/NamedRows.hpp"
#include "tests/support/TextTail.hpp"

#include <gtest/gtest.h>

namespace kalendo::testing {
namespace {

// The rows below print by their names.
using kalendo::testing::PrintTo;

struct TailRow {
    std::string Name;
    std::vector<std::string> Pieces;  // as the system hands them over
    std::string Argument;
};

class Normalize : public ::testing::TestWithParam<TailRow> {};

TEST_P(Normalize, KeepsWhatTheArgumentRulesKeep) {
    std::vector<const char*> Pieces;
    for (const std::string& Piece : GetParam().Pieces) {
        Pieces.push_back(Piece.c_str());
    }
    EXPECT_EQ(normalizeArgument({Pieces}), GetParam().Argument);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Normalize,
    ::testing::Values(TailRow{"Nothing", {}, ""}, TailRow{"Empty", {""}, ""},
                      TailRow{"LeadingBlanksSkipped", {"   05/02/1990"}, "05/02/1990"},
                      TailRow{"TrailingBlanksKept", {"/h  "}, "/H  "},
                      TailRow{"LowerCaseRaised", {"az/AZ@[`{"}, "AZ/AZ@[`{"},
                      TailRow{"TabKept", {"\t/h"}, "\t/H"},
                      TailRow{"HighBytesKept", {"\xe4\xff\x80z"}, "\xe4\xff\x80Z"},
                      TailRow{"CutAtCarriageReturn", {"/h\rjunk", "more"}, "/H"},
                      TailRow{"CarriageReturnFirst", {"\r/h"}, ""},
                      TailRow{"PiecesOneBlankApart", {"a", "", "b"}, "A  B"},
                      TailRow{"BlankPiecesSkipped", {"", " ", "x"}, "X"},
                      TailRow{"OnlyBlankPieces", {"", ""}, ""}),
    RowName);

// A raw command line (one piece, as on Windows and MS-DOS) ends at its NUL.
TEST(Normalize, CutsARawTailAtItsNul) {
    EXPECT_EQ(normalizeArgument(TextTail(std::string("/h\0junk", 7)).tail()), "/H");
}

}  // namespace
}  // namespace kalendo::testing
