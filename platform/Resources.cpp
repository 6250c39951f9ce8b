#include "platform/Resources.h"

#include <unordered_map>

namespace {

BitmapPainter g_painter = nullptr;

std::unordered_map<UINT, QPixmap>& Cache()
{
    static std::unordered_map<UINT, QPixmap> cache;
    return cache;
}

} // namespace

void SetBitmapPainter(BitmapPainter painter)
{
    g_painter = painter;
    Cache().clear();
}

QPixmap Bitmap(UINT id)
{
    if (id == 0 || g_painter == nullptr)
        return {};
    auto& cache = Cache();
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.emplace(id, g_painter(id)).first;
    return it->second;
}
