// Byte fixtures written as hex text ("5A 5A 5A 00 ..."); spaces are ignored.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

// Skips only spaces and newlines, so "5A 5 A" and "5A5A" both give {0x5A, 0x5A}; a tab or any
// other character throws invalid_argument.
inline std::vector<std::uint8_t> HexBytes(std::string_view hex)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        throw std::invalid_argument("not a hex digit");
    };
    std::vector<std::uint8_t> out;
    int high = -1;
    for (const char c : hex) {
        if (c == ' ' || c == '\n')
            continue;
        const int v = nibble(c);
        if (high < 0) {
            high = v;
        } else {
            // Joins the two nibbles: '5' then 'A' gives 5 << 4 | 10 = 0x5A.
            out.push_back(static_cast<std::uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd number of hex digits");
    return out;
}
