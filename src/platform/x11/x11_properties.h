#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <initializer_list>

struct xcb_connection_t;

// Small blocking helpers over an X connection for the desktop-window code: they
// run at events a person causes (a map, a property change), never every second.

// The atom's number; 0 when the server has none of that name (and `create` is false).
std::uint32_t AtomNamed(xcb_connection_t* c, const char* name, bool create = true);

// The first screen's root window.
std::uint32_t RootWindow(xcb_connection_t* c);

// A property's 32-bit items (atoms, cardinals, windows); empty when it is missing.
QList<std::uint32_t> PropertyItems(xcb_connection_t* c, std::uint32_t window,
                                   std::uint32_t property);

// A client message to the root window, as EWMH has clients and pagers ask the
// window manager for a change to `window`.
void SendToWindowManager(xcb_connection_t* c, std::uint32_t window, const char* type,
                         std::initializer_list<std::uint32_t> data);

// The name the running window manager gives itself (_NET_SUPPORTING_WM_CHECK's
// _NET_WM_NAME), empty when none runs or it gives none.
QByteArray WindowManagerName(xcb_connection_t* c);

// A window manager runs: the root's _NET_SUPPORTING_WM_CHECK names a window
// that names itself.
bool WindowManagerRuns(xcb_connection_t* c);
