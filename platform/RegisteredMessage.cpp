/*
 * Hands out window message ids from a table guarded by a mutex, one id per distinct name.
 */
#include "platform/RegisteredMessage.h"

#include <QHash>

#include <mutex>

UINT RegisterWindowMessage(const QString& name)
{
    static std::mutex lock;
    static QHash<QString, UINT> ids;
    constexpr UINT first = 0xC000, last = 0xFFFF;
    const std::lock_guard guard(lock);
    if (const auto it = ids.constFind(name); it != ids.cend())
        return it.value();
    // Ids follow first-registration order, so the third new name gets 0xC002; after 0x4000 names
    // the range is full.
    const UINT id = first + static_cast<UINT>(ids.size());
    if (id > last)
        return 0;
    ids.insert(name, id);
    return id;
}
