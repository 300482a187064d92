#pragma once
// Rows of parameterised tests that carry their own name: gtest prints a row by
// its name and names its test after it.

#include <ostream>
#include <string>

namespace kalendo::testing {

template <typename Row>
concept NamedRow = requires(const Row& Each) {
    { Each.Name } -> std::convertible_to<std::string>;
};

template <NamedRow Row>
void PrintTo(const Row& Each, std::ostream* Out) {
    *Out << Each.Name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P.
inline constexpr auto RowName = [](const auto& Info) { return std::string(Info.param.Name); };

}  // namespace kalendo::testing
