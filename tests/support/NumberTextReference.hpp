#pragma once
// An independent computation of a working value's text, for checking the
// production conversion: the C library's exact decimal conversion gives the
// sixteen digits, an integer the seven, and the C library's own fixed and
// exponent formats lay them out. The production code does all three with
// integers and places every byte itself. The value comes as its bit pattern,
// which survives every copy; a signalling not-a-number held as a float does
// not where the x87 carries it (it comes out quiet).

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kalendo::testing {

inline std::string referenceNumberText(std::uint32_t Bits) {
    const bool Negative = (Bits & 0x80000000U) != 0;
    const std::uint32_t Exponent8 = (Bits >> 23U) & 0xFFU;
    const std::uint32_t Fraction = Bits & 0x7FFFFFU;
    if ((Bits & 0x7FFFFFFFU) == 0) {
        return " 0";
    }
    const std::string Sign = Negative ? "-" : " ";
    if (Exponent8 == 0xFF && Fraction == 0) {
        return Sign + "1.#INF";
    }
    if (Exponent8 == 0xFF) {
        if (Negative && Fraction == 0x400000U) {
            return Sign + "1.#IND";
        }
        return Sign + ((Fraction & 0x400000U) != 0 ? "1.#QNAN" : "1.#SNAN");
    }
    const auto Value = std::bit_cast<float>(Bits);

    // Sixteen significant digits of the exact value: d.ddddddddddddddde±x
    char Sixteen[40];
    std::snprintf(Sixteen, sizeof Sixteen, "%.15e", std::fabs(static_cast<double>(Value)));
    const std::string Text(Sixteen);
    const std::string Digits = Text.substr(0, 1) + Text.substr(2, 15);
    int Exponent =
        std::atoi(Text.c_str() + Text.find('e') + 1) + 1;  // value = 0.D1D2… × 10^Exponent

    // Seven, a half at the eighth going up.
    long long Seven = std::stoll(Digits.substr(0, 7)) + (Digits[7] >= '5' ? 1 : 0);
    if (Seven == 10000000) {
        Seven = 1000000;
        ++Exponent;
    }
    int Count = 7;
    while (Seven % 10 == 0) {
        Seven /= 10;
        --Count;
    }
    const int LastPlace = Exponent - Count;

    // The rounded value, nearest as a double, which keeps all of its seven digits.
    const double Rounded =
        std::strtod((std::to_string(Seven) + "e" + std::to_string(LastPlace)).c_str(), nullptr);
    char Body[40];
    if (Exponent <= 7 && LastPlace >= -7) {
        std::snprintf(Body, sizeof Body, "%.*f", LastPlace < 0 ? -LastPlace : 0, Rounded);
        const std::string Fixed(Body);
        return Sign + (Fixed.rfind("0.", 0) == 0 ? Fixed.substr(1) : Fixed);
    }
    std::snprintf(Body, sizeof Body, "%.*E", Count - 1, Rounded);
    return Sign + Body;
}

}  // namespace kalendo::testing
