#pragma once

#include <QtGui/qwindowdefs.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "face/shape_rect.h"

struct xcb_connection_t;

// The X connection Qt runs on, or nullptr when the application does not run on X11.
xcb_connection_t* QtX11Connection();

// How many items of `itemBytes` (rows, rectangles) one request of `headerBytes`
// carries where the server takes requests of up to `maxRequestBytes`: at least one
// while a request fits at all, none on a connection that broke (it tells 0).
std::size_t ItemsPerRequest(std::size_t maxRequestBytes, std::size_t headerBytes,
                            std::size_t itemBytes);

// The X Shape regions of a native window. Every call returns false, changing
// nothing, when the application is not on X11 or the server lacks the Shape
// extension. Requests are not waited for: a window that is gone meanwhile
// ignores them.
// An empty list is a valid region: nothing of the window takes input (or shows).

// What of the window is drawn and takes the pointer: the input shape is left at
// its default, which follows the bounding shape, so one request changes both.
// Clicks outside reach the windows beneath; where a compositing manager runs it
// also tells window managers that copy the shape onto their frame what to leave out.
bool SetWindowBoundingShape(WId window, std::span<const ShapeRect> rects);

// The input shape back to its default (the bounding shape).
bool ResetWindowInputShape(WId window);

// Adds `added` to the bounding shape and takes `removed` from it, a request for
// each that is not empty, queued, not flushed; added first, so that the window
// never passes through a smaller outline. The window is kept from hearing Expose
// for what this uncovers of it (its owner puts those pixels at once): `eventMask`
// is the window's own mask, restored right after.
bool ChangeWindowShape(WId window, std::span<const ShapeRect> added,
                       std::span<const ShapeRect> removed, std::uint32_t eventMask);
