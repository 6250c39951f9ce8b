// The program's title: the main window's caption, the About box's line and every message box's caption.
#pragma once

inline constexpr const char* kAppTitle = "Sonavelt V6.4.0";
