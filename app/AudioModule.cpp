/*
 * Recognises a registration switch as a '-' or '/' whose remainder, up to the end of the command
 * line, equals a switch name with letter case ignored. It checks each switch character from left
 * to right, so only a switch that is the last thing on the line counts.
 */
#include "app/AudioModule.h"

#include <algorithm>
#include <cctype>

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Comparing the sizes first keeps std::equal from reading past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<std::size_t> CAudioModule::FindOneOf(std::string_view text, std::string_view set)
{
    // The switch characters are ASCII, so a byte scan never stops inside a UTF-8 sequence.
    const std::size_t pos = text.find_first_of(set);
    if (pos == std::string_view::npos)
        return std::nullopt;
    return pos + 1;
}

RegSwitch CAudioModule::FindRegistrationSwitch(std::string_view commandLine)
{
    std::size_t from = 0;
    // Example: for "x -RegServer" the search finds '-' and the remainder "RegServer" gives
    // Register; for "-RegServer x" the remainder has " x" and the loop goes on. The start moves by
    // at least one byte each round, so the loop ends.
    while (const auto found = FindOneOf(commandLine.substr(from), "-/")) {
        const std::size_t after = from + *found;
        const std::string_view rest = commandLine.substr(after);
        if (EqualsNoCase(rest, "UnregServer"))
            return RegSwitch::Unregister;
        if (EqualsNoCase(rest, "RegServer"))
            return RegSwitch::Register;
        from = after;
    }
    return RegSwitch::None;
}
