/*
 * Holds the interface language that LangText and Qt's translator read.
 */
#include "platform/Language.h"

int g_nLanguage = 1;
