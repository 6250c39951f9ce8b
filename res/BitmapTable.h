// The table of every bitmap the program uses: id, size, look and label in each language.
#pragma once

#include <span>

using UINT = unsigned int;

enum class BmpLook {
    Background,
    PageBackground,
    Button,
    ButtonHover,
    Selected,
    SelectedHover,
    LinkedButton,
    LinkedSelected,
    KitAway,
    KitOver, // flat preset buttons: surround in their key colour (0 and 0xFF00FF)
    Symbol,
    SymbolHover,
    LedOff,
    LedOn,
    Combo,
    ComboHover,
    HChannel,
    HChannelActive,
    HThumb,
    HThumbActive,
    VChannel,
    VChannelActive,
    VThumb,
    VThumbActive,
    ValueChannel,
    ValueThumb,
    ScaleBackground,
    ScaleThumb,
    ScaleThumbPressed,
};

// Which language set a bitmap belongs to; a neutral one serves both.
enum class BmpLang { Neutral, English, Chinese };

struct BitmapEntry
{
    UINT id;
    int width;
    int height;
    BmpLook look;
    BmpLang lang;
    const char* english; // label drawn on the English (or neutral) bitmap
    const char* chinese; // label drawn on the Chinese bitmap
    const char* what;    // what it shows, for people reading the table
};

std::span<const BitmapEntry> BitmapTable();

// The entry of an id, nullptr when the table has none.
const BitmapEntry* FindBitmapEntry(UINT id);

// The label painted on a bitmap: its language's text.
inline const char* BitmapLabel(const BitmapEntry& e) { return e.lang == BmpLang::Chinese ? e.chinese : e.english; }
