/*
 * Holds the command lines and environments the program is tried with, and works out the bytes each
 * run must write. Small builders turn a name, arguments and an expected result into a row, one
 * function per subject groups the rows, and processTables gathers the groups, which
 * everyProcessRow flattens into one list. A row stores only its echo, the kind of block and a
 * sentence; expectedBytes composes the full output from these and the two screens read from disk.
 */
#include "ProcessCases.hpp"

#include "ChildProcess.hpp"

#include <utility>

namespace kalendo::testing {
namespace {

// The leading blank belongs to the expected line, since expectedBytes puts none before a sentence.
// The string is built during static initialisation, so the case functions must not be called from
// another file's static initialiser, which may run earlier.
const std::string May2 = " May 2, 1990 is a Wednesday.";

ProcessCase helpCase(std::string Name, std::vector<std::string> Arguments) {
    return {std::move(Name), std::move(Arguments), {}, Block::Help, "", ""};
}

ProcessCase errorCase(std::string Name, std::vector<std::string> Arguments) {
    return {std::move(Name), std::move(Arguments), {}, Block::Error, "", ""};
}

// May 2, 1990 asked for with Environment, the echo being Echo.
ProcessCase echoCase(std::string Name, std::vector<std::string> Environment, std::string Echo) {
    // The date is a valid one in each such row, so only the echo in front of the answer varies.
    return {std::move(Name), {"05/02/1990"}, std::move(Environment),
            Block::Answer,   May2,           std::move(Echo)};
}

}  // namespace

// An empty Sentence says that the date must be refused: "05/32/1990" with "" expects the error
// block, while "05/02/1990" with May2 expects an answer. A sentence left out by mistake therefore
// turns a row into a refusal.
ProcessCase dateCase(std::string Name, std::string Argument, std::string Sentence) {
    const Block Expected = Sentence.empty() ? Block::Error : Block::Answer;
    return {std::move(Name), {std::move(Argument)}, {}, Expected, std::move(Sentence), ""};
}

// The arguments count as one text joined by blanks, so {"", ""} is a single blank and asks for
// help, and {"05/02/1990", "x"} is one overlong date. Blanks in front are skipped but one behind
// is not: "   /h" gives help, "/H " the error block. A carriage return ends the text.
std::vector<ProcessCase> helpAndErrorCases() {
    return {helpCase("NoArgument", {}),
            helpCase("EmptyArgument", {""}),
            helpCase("BlanksOnly", {"   "}),
            helpCase("TwoEmptyArgumentsJoinToABlank", {"", ""}),
            helpCase("LowerH", {"/h"}),
            helpCase("UpperH", {"/H"}),
            helpCase("BlanksThenH", {"   /h"}),
            helpCase("HelpCutAtCarriageReturn", {"/h\rjunk"}),
            errorCase("HThenBlank", {"/H "}),
            errorCase("DashH", {"-H"}),
            errorCase("SlashQuestion", {"/?"}),
            errorCase("HelpWord", {"HELP"}),
            errorCase("TabThenH", {"\t/H"}),
            errorCase("OtherText", {"hello"}),
            errorCase("TwoWords", {"05/02/1990", "x"}),
            errorCase("HighBytes", {"\xff\xfe\x80"})};
}

// The name must match exactly, case and equals sign included. Blanks before the value are dropped
// and those after it kept, so "   x y" echoes "x y" and "x " stays "x ". A value with nothing left
// gives no echo line at all, and an empty first entry still hides a second one. Rows that need
// help, an error or the last field are written out in full, as echoCase covers only the May 2
// answer.
std::vector<ProcessCase> floatingPointEntryCases() {
    return {
        echoCase("OneLetter", {"NO87=x"}, "x"),
        echoCase("LeadingBlanksSkipped", {"NO87=   x y"}, "x y"),
        {"TrailingBlankKept", {"/H"}, {"NO87=x "}, Block::Help, "", "x "},
        echoCase("EmptyValue", {"NO87="}, ""),
        echoCase("BlanksOnly", {"NO87=   "}, ""),
        echoCase("LowerCaseName", {"no87=x"}, ""),
        echoCase("NameWithoutEquals", {"NO87"}, ""),
        echoCase("LongerNameIsAnother", {"NO877=x"}, ""),
        echoCase("OtherFirstLetter", {"XO87=x"}, ""),
        {"FirstEntryDecides", {"05/02/1990"}, {"NO87=", "NO87=y"}, Block::Answer, May2, "", true},
        {"BeforeTheErrorBlock", {"13/01/1990"}, {"PATH=/bin", "NO87=on"}, Block::Error, "", "on"}};
}

// Eight characters are accepted, and the two places are judged separately, so a date may mix them.
// The HighByte literal is split after \xff because a hexadecimal escape takes in every hex digit
// that follows, and would swallow the 02.
std::vector<ProcessCase> separatorCases() {
    return {dateCase("Slash", "05/02/1990", May2),
            dateCase("Dash", "05-02-1990", May2),
            dateCase("Point", "05.02.1990", May2),
            dateCase("Apostrophe", "05'02'1990", May2),
            dateCase("Comma", "05,02,1990", May2),
            dateCase("Colon", "05:02:1990", May2),
            dateCase("Semicolon", "05;02;1990", May2),
            dateCase("DoubleQuote", "05\"02\"1990", May2),
            dateCase("Mixed", "05/02-1990", May2),
            dateCase("MixedOtherWay", "05\"02;1990", May2),
            dateCase("FirstBlank", "05 02/1990", ""),
            dateCase("SecondBlank", "05/02 1990", ""),
            dateCase("FirstLetter", "05A02/1990", ""),
            dateCase("SecondLetter", "05/02x1990", ""),
            dateCase("FirstBackslash", "05\\02/1990", ""),
            dateCase("SecondBackslash", "05/02\\1990", ""),
            dateCase("HighByte",
                     "05\xff"
                     "02/1990",
                     ""),
            dateCase("Tab", "05\t02/1990", "")};
}

// Width counts as well as value: "5/02/1990" and "05/2/1990" name a real day but are refused for
// their missing digit. Every fourth year has a February 29, with 1900 and 0 among them, so the
// rows for those two years must stay answers.
std::vector<ProcessCase> rangeCases() {
    return {dateCase("MonthZero", "00/02/1990", ""),
            dateCase("MonthThirteen", "13/02/1990", ""),
            dateCase("DayZero", "05/00/1990", ""),
            dateCase("DayThirtyTwo", "05/32/1990", ""),
            dateCase("FirstDate", "01/01/0000", " January 1, 0 is a Friday."),
            dateCase("LastDate", "12/31/9999", " December 31, 9999 is a Tuesday."),
            dateCase("FiveDigitYear", "01/01/10000", ""),
            dateCase("ShortDay", "05/2/1990", ""),
            dateCase("ShortMonth", "5/02/1990", ""),
            dateCase("TrailingBlank", "05/02/1990 ", ""),
            dateCase("LeapDay1880", "02/29/1880", " February 29, 1880 is a Saturday."),
            dateCase("LeapDay1900", "02/29/1900", " February 29, 1900 is a Wednesday."),
            dateCase("LeapDay0000", "02/29/0000", " February 29, 0 is a Monday."),
            dateCase("NoLeapDay1990", "02/29/1990", ""),
            dateCase("February30", "02/30/2000", ""),
            dateCase("April31", "04/31/1990", ""),
            dateCase("June31", "06/31/1990", ""),
            dateCase("September31", "09/31/1990", ""),
            dateCase("November31", "11/31/1990", ""),
            dateCase("March31", "03/31/1990", " March 31, 1990 is a Saturday."),
            dateCase("December31", "12/31/1990", " December 31, 1990 is a Monday.")};
}

// Fields are read by the numeric scan: blanks, tabs and line feeds before the
// digits are skipped, one sign is read, and whatever follows the digits is ignored.
std::vector<ProcessCase> fieldCases() {
    // Each accepted date keeps its separators in the third and sixth places, the odd characters
    // only filling up a field. "1E03" is read as 1, "+ 99" as 0 because no digit follows the sign,
    // and "AB" as month 0, which is refused. A tab may fill a field, as in "\t5/05/1990", but in
    // front of a whole date it shifts the columns and the date is refused, where blanks are
    // skipped.
    return {dateCase("PointAfterMonth", "1./05/1990", " January 5, 1990 is a Friday."),
            dateCase("BlankBeforeDay", "01/ 5/1990", " January 5, 1990 is a Friday."),
            dateCase("BlankAfterDay", "01/5 /1990", " January 5, 1990 is a Friday."),
            dateCase("FractionalYear", "01/05/12.5", " January 5, 12 is a Wednesday."),
            dateCase("ExponentYear", "01/05/1E03", " January 5, 1 is a Thursday."),
            dateCase("PlusSigns", "+1/+5/+990", " January 5, 990 is a Monday."),
            dateCase("PlusThenBlank", "01/05/+ 99", " January 5, 0 is a Tuesday."),
            dateCase("MinusZeroYear", "01/05/-000", " January 5, 0 is a Tuesday."),
            dateCase("NegativeMonth", "-1/05/1990", ""),
            dateCase("NegativeYear", "01/05/-999", ""),
            dateCase("LettersForMonth", "AB/05/1990", ""),
            dateCase("LowerCaseLetters", "ab/05/1990", ""),
            dateCase("TabInsideMonth", "\t5/05/1990", " May 5, 1990 is a Saturday."),
            dateCase("LineFeedInsideDay", "05/\n2/1990", May2),
            dateCase("TabBeforeDate", "\t05/02/1990", ""),
            dateCase("CutAtCarriageReturn", "05/02/1990\rjunk", May2),
            dateCase("BlanksBeforeDate", "    05/02/1990", May2)};
}

// The examples of the day count, with the year 0 running on without a break.
std::vector<ProcessCase> weekdayCases() {
    // A leap year every four years without exception sets these weekdays, so a Gregorian calendar
    // disagrees before March 1900 and from March 2100 on. From January 1, 1880 to January 1, 1990
    // are 110 years with 28 leap days; 110 + 28 = 138 leaves 5 over 7, and five days back from
    // Monday is Wednesday.
    return {dateCase("Christmas1990", "12/25/1990", " December 25, 1990 is a Tuesday."),
            dateCase("NewYear1990", "01/01/1990", " January 1, 1990 is a Monday."),
            dateCase("March1880", "03/01/1880", " March 1, 1880 is a Sunday."),
            dateCase("NewYear1880", "01/01/1880", " January 1, 1880 is a Wednesday."),
            dateCase("LeapDay3340", "02/29/3340", " February 29, 3340 is a Thursday."),
            dateCase("NewYear0001", "01/01/0001", " January 1, 1 is a Sunday."),
            dateCase("March0000", "03/01/0000", " March 1, 0 is a Tuesday."),
            dateCase("January2Year0", "01/02/0000", " January 2, 0 is a Saturday."),
            dateCase("LastDayOfYear0", "12/31/0000", " December 31, 0 is a Saturday."),
            dateCase("September30", "09/30/1990", " September 30, 1990 is a Sunday."),
            dateCase("Gregorian2000", "02/29/2000", " February 29, 2000 is a Tuesday."),
            dateCase("December22Of2026", "12/22/2026", " December 22, 2026 is a Tuesday.")};
}

// Characters that look like a date's but are not its bytes: in UTF-8 here, in
// UTF-16 on Windows. None may turn into a digit, a separator or /H on the way in.
std::vector<ProcessCase> lookAlikeCases() {
    // Windows' best-fit conversion to a code page can turn U+FF0F into a plain '/', which would
    // make the first row a valid date; the error block shows that no such mapping took place.
    return {errorCase("FullwidthSolidus", {"05\uFF0F02\uFF0F1990"}),
            errorCase("DivisionSlash", {"05\u221502\u22151990"}),
            errorCase("FullwidthDigits", {"\uFF10\uFF15/\uFF10\uFF12/\uFF11\uFF19\uFF19\uFF10"}),
            errorCase("FullwidthSolidusThenH", {"\uFF0Fh"}),
            errorCase("FullwidthLetterH", {"/\uFF28"})};
}

std::vector<ProcessTable> processTables() {
    return {{"HelpAndErrorBlock", helpAndErrorCases()},
            {"FloatingPointEntry", floatingPointEntryCases()},
            {"Separators", separatorCases()},
            {"Ranges", rangeCases()},
            {"FieldsWithMoreThanDigits", fieldCases()},
            {"Weekdays", weekdayCases()},
            {"LookAlikes", lookAlikeCases()}};
}

// The table's name goes in front because row names are unique only within a table: BlanksOnly
// occurs in two, and becomes HelpAndErrorBlock_BlanksOnly and FloatingPointEntry_BlanksOnly.
std::vector<ProcessCase> everyProcessRow() {
    std::vector<ProcessCase> Rows;
    for (const ProcessTable& Table : processTables()) {
        // Taken by value, since the row is renamed and then moved from while the table is const.
        for (ProcessCase Row : Table.Cases) {
            Row.Name = Table.Name + "_" + Row.Name;
            Rows.push_back(std::move(Row));
        }
    }
    return Rows;
}

// The files are read at the first call and kept for later ones. If one cannot be opened,
// expectedOutput throws, the static stays unset and the next call tries again.
const ExpectedScreens& expectedScreens() {
    static const ExpectedScreens Screens{expectedOutput("help-screen.txt"),
                                         expectedOutput("error-block.txt")};
    return Screens;
}

// With the echo "x" the May 2 row gives "x\r\n \r\n May 2, 1990 is a Wednesday.\r\n"; without an
// echo it starts at the spacer line, which is one blank and not empty.
std::string expectedBytes(const ProcessCase& Case) {
    const std::string Echo = Case.Echo.empty() ? "" : Case.Echo + "\r\n";
    switch (Case.Expected) {
    case Block::Help:
        return Echo + expectedScreens().Help;
    case Block::Error:
        return Echo + expectedScreens().Error;
    case Block::Answer:
        // The answer is composed after the switch, so a new Block value without a case of its own
        // would also get the answer's layout.
        break;
    }
    return Echo + " \r\n" + Case.Sentence + "\r\n";
}

// Follows expectedBytes case by case, so a change to the layout there needs the same change here,
// or the text names the wrong source.
std::string expectationSource(const ProcessCase& Case) {
    const std::string Echo = Case.Echo.empty() ? "" : "the row's echo, then ";
    switch (Case.Expected) {
    case Block::Help:
        return Echo + "tests/expected/help-screen.txt";
    case Block::Error:
        return Echo + "tests/expected/error-block.txt";
    case Block::Answer:
        break;
    }
    return Echo + "a spacer line and the row's sentence (tests/support/ProcessCases.cpp)";
}

}  // namespace kalendo::testing
