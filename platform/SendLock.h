// The one send lock of the process. A recursive mutex because it is taken again by code that already holds
// it: the USB worker holds it while the view's poll runs the change scan, which may queue under the same lock.
#pragma once

#include <mutex>

extern std::recursive_mutex g_csSend;
