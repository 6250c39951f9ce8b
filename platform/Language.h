// The user-interface language: 0 English, 1 Chinese (the start value).
#pragma once

#include <QString>

extern int g_nLanguage;

// The text of the current language; any value other than 0 reads as Chinese.
inline QString LangText(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_nLanguage == 0 ? english : chinese);
}
