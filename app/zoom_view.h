#pragma once

namespace vellumo {

// Panning the zoomed page, in bitmap pixels along one axis: `extent` is how much
// of the bitmap the view shows, `imageExtent` the bitmap's size.

// The origin kept so that the view stays on the bitmap (0 when it shows it whole).
int ClampedOrigin(int origin, int extent, int imageExtent);
// The origin that puts `centre` in the middle of the view, kept on the bitmap.
int CentredOrigin(int centre, int extent, int imageExtent);
// One arrow key's move: an eighth of what the view shows; a wheel notch moves
// as many of them as the desktop's wheel lines.
int PanStep(int extent);

} // namespace vellumo
