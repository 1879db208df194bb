#include "app/zoom_view.h"

#include <algorithm>

namespace vellumo {

int ClampedOrigin(int origin, int extent, int imageExtent)
{
    return std::clamp(origin, 0, std::max(0, imageExtent - extent));
}

int CentredOrigin(int centre, int extent, int imageExtent)
{
    return ClampedOrigin(centre - extent / 2, extent, imageExtent);
}

int PanStep(int extent)
{
    return std::max(1, extent / 8);
}

} // namespace vellumo
