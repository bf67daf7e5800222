#pragma once

#include <QtGui/qwindowdefs.h>

#include <span>

#include "platform/shape_rect.h"

struct xcb_connection_t;

// The X connection Qt runs on, or nullptr when the application does not run on X11.
xcb_connection_t* QtX11Connection();

// The X Shape regions of a native window. Every call returns false, changing
// nothing, when the application is not on X11 or the server lacks the Shape
// extension. Requests are not waited for: a window that is gone meanwhile
// ignores them.
// An empty list is a valid region: nothing of the window takes input (or shows).

// Where the pointer can reach the window; clicks elsewhere go to the windows beneath.
bool SetWindowInputShape(WId window, std::span<const ShapeRect> rects);

// What of the window is drawn at all; used where no compositing manager blends
// transparent pixels with what lies beneath.
bool SetWindowBoundingShape(WId window, std::span<const ShapeRect> rects);

// Back to an unshaped (rectangular) window.
bool ClearWindowBoundingShape(WId window);

// Changes the input shape, or the bounding shape, by what was added to and
// taken from the region since it was last set: for an outline that changes
// only in places, far less to send and for the server to redo.
bool ChangeWindowShape(WId window, bool bounding, std::span<const ShapeRect> added,
                       std::span<const ShapeRect> removed);
