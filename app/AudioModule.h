// The command-line registration switches. The program registers nothing on Linux; the switches only make
// it end at once, as installers that call them expect.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

enum class RegSwitch { None, Register, Unregister };

class CAudioModule
{
public:
    // Position just after the first character of text that occurs in set, or none.
    static std::optional<std::size_t> FindOneOf(std::string_view text, std::string_view set);
    // Scans the whole command line for "-" or "/" followed by nothing but "UnregServer" or "RegServer"
    // (letter case ignored).
    static RegSwitch FindRegistrationSwitch(std::string_view commandLine);
};
