// Texts of the tabbed pages: fixed when a page is set up, English for language 0, Chinese for 1 and empty
// for any other value (so a bad language flag shows blank labels rather than the wrong language).
#pragma once

#include "platform/Language.h"

#include <QString>

struct TextPair
{
    const char* english;
    const char* chinese;
};

inline QString TabText(const char* english, const char* chinese)
{
    if (g_nLanguage == 0)
        return QString::fromUtf8(english);
    if (g_nLanguage == 1)
        return QString::fromUtf8(chinese);
    return {};
}

inline QString TabText(const TextPair& text) { return TabText(text.english, text.chinese); }
