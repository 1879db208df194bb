#pragma once

#include "platform/bitmap_table.h"

namespace vellumo {

// One skin bitmap owned by a screen: loaded by resource number, released when
// replaced or destroyed, so reloading never leaves bitmaps behind.
class SkinBitmap {
public:
    SkinBitmap() = default;
    ~SkinBitmap() { Release(); }
    SkinBitmap(const SkinBitmap&) = delete;
    SkinBitmap& operator=(const SkinBitmap&) = delete;

    bool Load(int resourceId);
    void Release();
    BitmapHandle Handle() const { return m_handle; }
    bool IsLoaded() const { return bool(m_handle); }

private:
    BitmapHandle m_handle;
};

} // namespace vellumo
