#pragma once

#include <QRect>
#include <vector>

// The work areas a desktop publishes per monitor (_GTK_WORKAREAS_D<n> of the
// current workspace, in native pixels): GNOME, Xfce and others set it, as
// _NET_WORKAREA holds one rectangle for all monitors together. Empty where the
// desktop publishes none, or off X11.
std::vector<QRect> DesktopWorkAreas();
