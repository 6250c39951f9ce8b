/*
 * Defines the single recursive mutex that serializes sends.
 */
#include "platform/SendLock.h"

std::recursive_mutex g_csSend;
