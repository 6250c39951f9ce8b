// Named window messages: one id per name for the whole process, in the range 0xC000-0xFFFF.
#pragma once

#include "platform/WinMessage.h"

#include <QString>

// Returns the id registered for name, registering it on the first call; thread-safe. 0 when the range is full.
UINT RegisterWindowMessage(const QString& name);
