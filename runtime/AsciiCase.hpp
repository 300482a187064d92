#pragma once
// Letter case for byte texts, whatever the locale: a-z become A-Z, every other
// byte stays as it is.

namespace kalendo {

constexpr char upperCase(char Byte) {
    return Byte >= 'a' && Byte <= 'z' ? static_cast<char>(Byte - ('a' - 'A')) : Byte;
}

}  // namespace kalendo
