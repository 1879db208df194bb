/*
 * Loads a resource bitmap into the shared bitmap table after releasing any handle held, and
 * deletes the table entry on release.
 */
#include "ui/skin_bitmap.h"

#include "res/skin_resources.h"

namespace vellumo {

bool SkinBitmap::Load(int resourceId)
{
    Release();
    m_handle = BitmapTable::Instance().FromImage(LoadBitmapResource(resourceId));
    return IsLoaded();
}

void SkinBitmap::Release()
{
    if (m_handle)
        BitmapTable::Instance().Delete(m_handle);
    m_handle = {};
}

} // namespace vellumo
