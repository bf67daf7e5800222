#pragma once

#include <QRect>
#include <vector>

// The work areas a desktop publishes per monitor (_GTK_WORKAREAS_D<n> of the
// current workspace, in native pixels): GNOME, Xfce and others set it, as
// _NET_WORKAREA holds one rectangle for all monitors together. Where a window
// manager publishes no work area at all (i3), each of `monitors` (native pixels)
// less the struts of the dock windows on it. Empty where the desktop publishes
// none and no window manager runs, or off X11.
std::vector<QRect> DesktopWorkAreas(const std::vector<QRect>& monitors);
