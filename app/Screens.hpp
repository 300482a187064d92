#pragma once
// The fixed screens: the error block and the help screen, line by line.

#include "runtime/TextTable.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

namespace kalendo {

// Every block opens with a spacer line of one blank, not an empty line.
constexpr std::string_view SpacerLine = " ";

constexpr std::array<std::string_view, 4> ErrorBlockLines{
    SpacerLine,
    "Date Entered is NOT Valid.",
    SpacerLine,
    "Enter KALENDO /H for help.",
};

constexpr std::array<std::string_view, 23> HelpScreenLines{
    SpacerLine,
    "KALENDO - Version 1.1                            (c) The KALENDO project",
    SpacerLine,
    "KALENDO will return the day of the week for a given date.",
    SpacerLine,
    "Any date between January 1, 0001 - December 31, 9999 are valid dates.",
    SpacerLine,
    "Syntax -             KALENDO mm[/]dd[/]yyyy",
    "where -    mm = 2 digit month code  (ex. 01 = January, 10 = October, etc.)",
    "           dd = 2 digit day code (ex. 01 = 1st  10 = Tenth, etc.)",
    "           yyyy = 4 digit year code ( ex. 0001, 1880, 1990, 3340, etc.)",
    "           [/] = Any valid seperator (ex. /  ,  .  '  ;  :  -)",
    SpacerLine,
    "               ***NOTE*** LEADING ZEROS MUST BE INCLUDED!!!",
    SpacerLine,
    " EXAMPLE -         C:>KALENDO 05/02/1990",
    " returns -            May 2, 1990 is a Wednesday.",
    SpacerLine,
    " NOTE -            C:>KALENDO /H",
    " returns -            [THIS HELP SCREEN]",
    SpacerLine,
    "          Written by the KALENDO project; free to use and share.",
    "                           The KALENDO project",
};

// The screen's layout: the credit lines keep their widths, and with its line
// ends the whole screen is 897 bytes.
template <std::size_t Count>
constexpr std::size_t screenBytes(const std::array<std::string_view, Count>& Lines) {
    return std::accumulate(
        Lines.begin(), Lines.end(), std::size_t{0},
        [](std::size_t Bytes, std::string_view Line) { return Bytes + Line.size() + 2; });
}
static_assert(HelpScreenLines[1].size() == 72 && HelpScreenLines[21].size() == 64 &&
                  HelpScreenLines[22].size() == 46,
              "the credit lines keep their widths");
static_assert(screenBytes(HelpScreenLines) == 897, "the help screen is 897 bytes");
static_assert(screenBytes(ErrorBlockLines) == 62, "the error block is 62 bytes");

// The lines of a block after the spacer line it opens with, which the main
// routine writes for every block.
template <std::size_t Count>
constexpr std::array<std::string_view, Count - 1>
afterSpacer(const std::array<std::string_view, Count>& Lines) {
    std::array<std::string_view, Count - 1> Rest{};
    std::copy(Lines.begin() + 1, Lines.end(), Rest.begin());
    return Rest;
}
static_assert(ErrorBlockLines[0] == SpacerLine && HelpScreenLines[0] == SpacerLine,
              "every block opens with the spacer line");

// The screens as the program holds them, each without its spacer line.
constexpr auto ErrorBlockRest = afterSpacer(ErrorBlockLines);
constexpr auto HelpScreenRest = afterSpacer(HelpScreenLines);
constexpr TextTable<ErrorBlockRest.size(), bytesOf(ErrorBlockRest)> ErrorBlock(ErrorBlockRest);
constexpr TextTable<HelpScreenRest.size(), bytesOf(HelpScreenRest)> HelpScreen(HelpScreenRest);

}  // namespace kalendo
