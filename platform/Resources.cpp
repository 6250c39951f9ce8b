/*
 * Keeps the installed painter and plain-bitmap hooks in file statics, and caches each painted
 * non-plain bitmap by id. Until SetBitmapPainter runs, Bitmap and DrawBitmap yield nothing; each
 * new install empties the cache.
 */
#include "platform/Resources.h"

#include <QPainter>

#include <unordered_map>

namespace {

BitmapPainter g_painter = nullptr;
PlainBitmaps g_plain;

// A function-local static, so the map is built on first use.
std::unordered_map<UINT, QPixmap>& Cache()
{
    static std::unordered_map<UINT, QPixmap> cache;
    return cache;
}

// Both hooks must be set for an id to count as plain; otherwise it goes through the cache.
bool IsPlain(UINT id) { return g_plain.isPlain != nullptr && g_plain.draw != nullptr && g_plain.isPlain(id); }

} // namespace

void SetBitmapPainter(BitmapPainter painter, PlainBitmaps plain)
{
    g_painter = painter;
    g_plain = plain;
    Cache().clear();
}

QPixmap Bitmap(UINT id)
{
    if (id == 0 || g_painter == nullptr)
        return {};
    if (IsPlain(id))
        return g_painter(id);
    auto& cache = Cache();
    auto it = cache.find(id);
    // A null pixmap from the painter is cached too, so an unknown id is painted only once.
    if (it == cache.end())
        it = cache.emplace(id, g_painter(id)).first;
    return it->second;
}

qint64 KeptBitmapBytes()
{
    qint64 bytes = 0;
    for (const auto& [id, pm] : Cache())
        bytes += static_cast<qint64>(pm.width()) * pm.height() * pm.depth() / 8;
    return bytes;
}

void DrawBitmap(QPainter& painter, const QPoint& at, UINT id)
{
    if (id != 0 && g_painter != nullptr && IsPlain(id))
        g_plain.draw(painter, at, id);
    else
        painter.drawPixmap(at, Bitmap(id));
}
