// The system values a link reads after it opened. The answer to the last of them completes the settings: the
// view takes them from then on, and a last read that is refused or given up ends the wait for them.
#pragma once

#include "model/DataDefine.h"

#include <array>

// System parameters read after a link opened, in this order.
inline constexpr std::array<BYTE, 11> kSystemReadOrder{0, 1, 2, 3, 6, 7, 8, 9, 4, 10, 11};
inline constexpr BYTE kLastSystemRead = kSystemReadOrder.back();
