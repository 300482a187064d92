// Text values held in place: room runs out as run-time error 14.

#include "runtime/BoundedText.hpp"

#include "tests/support/ChildProcess.hpp"

#include <gtest/gtest.h>
#include <regex>

namespace kalendo::testing {
namespace {

// Pins the limit of a six-character text from both sides: a join that fills it exactly is kept,
// while one character too many ends a child process with a report and status 255.
TEST(BoundedText, JoinsUpToItsRoom) {
    BoundedText<6> Text;
    Text.append("");
    Text.append("May");
    Text.append(" 2,");
    EXPECT_EQ(Text.view(), "May 2,");
}

TEST(BoundedText, BeyondItsRoomIsError14) {
    const RunResult Result = runInChild([] {
        BoundedText<6> Text;
        Text.append("May");
        // 3 + 4 = 7 characters, one above the room of 6.
        Text.append(" 2, ");
    });
    EXPECT_TRUE(std::regex_match(Result.Output, std::regex(reportPattern("Error 14 occurred"))))
        << Result.Output;
    EXPECT_EQ(Result.ExitStatus, 255);
}

}  // namespace
}  // namespace kalendo::testing
