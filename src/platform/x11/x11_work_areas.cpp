/*
 * Finds the usable areas of the monitors from what the desktop publishes over X. The current
 * workspace number selects a _GTK_WORKAREAS_D property, whose rectangles are returned as they
 * stand. Without that property, panel struts are subtracted from the given monitors, but only if a
 * window manager runs and _NET_WORKAREA is absent. An empty result makes the callers in
 * x11_display_monitors.cpp fall back to Qt's available geometry.
 */
#include "platform/x11/x11_work_areas.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/x11/window_shape.h"
#include "platform/x11/x11_properties.h"

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeDeleter>;

// Looks the name up without creating it. XCB_ATOM_NONE then means that no property of that name
// can exist, which lets callers skip the read.
xcb_atom_t Atom(xcb_connection_t* c, const std::string& name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Null unless the items are 32-bit. A property of another type can still give a reply with no
// value in it, so check the length before reading.
PropertyReply Cardinals(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom) {
    PropertyReply reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom, XCB_ATOM_CARDINAL, 0, 4096), nullptr));
    return reply && reply->format == 32 ? std::move(reply) : PropertyReply();
}

// The windows under the root, two levels down: window managers put docks in
// frames of their own (i3), or leave them at the top.
std::vector<xcb_window_t> DockCandidates(xcb_connection_t* c, xcb_window_t root) {
    std::vector<xcb_window_t> windows;
    std::vector<xcb_window_t> level{root};
    // The first pass collects the root's children, the second their children; the root itself is
    // left out. Two frames holding one client each give four windows.
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<xcb_window_t> next;
        for (const xcb_window_t parent : level) {
            const std::unique_ptr<xcb_query_tree_reply_t, FreeDeleter> tree(
                xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr));
            // A window may vanish between being listed and being asked; it then has no reply and
            // is passed over.
            if (tree) {
                const xcb_window_t* children = xcb_query_tree_children(tree.get());
                next.insert(next.end(), children,
                            children + xcb_query_tree_children_length(tree.get()));
            }
        }
        windows.insert(windows.end(), next.begin(), next.end());
        // Must follow the insert above, because the move empties `next`.
        level = std::move(next);
    }
    return windows;
}

// `monitors` less what the mapped windows' struts keep free: a strut reserves a band
// along an edge of the screen, over the range _NET_WM_STRUT_PARTIAL gives (the
// whole edge with the older _NET_WM_STRUT), and takes it from each monitor it
// reaches into.
std::vector<QRect> StrutWorkAreas(xcb_connection_t* c, xcb_window_t root,
                                  const std::vector<QRect>& monitors) {
    // Struts are measured from the edges of the whole X screen, not from those of a monitor.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    const xcb_atom_t partialAtom = Atom(c, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t strutAtom = Atom(c, "_NET_WM_STRUT");
    std::vector<QRect> areas = monitors;
    for (const xcb_window_t window : DockCandidates(c, root)) {
        std::vector<std::uint32_t> strut;
        // The partial strut comes first; the older property is read only if that one is missing or
        // too short.
        for (const xcb_atom_t atom : {partialAtom, strutAtom}) {
            const PropertyReply reply =
                atom != XCB_ATOM_NONE ? Cardinals(c, window, atom) : PropertyReply();
            // Sixteen bytes are the four widths: left, right, top, bottom.
            if (reply && xcb_get_property_value_length(reply.get()) >= 16) {
                const auto* v =
                    static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
                strut.assign(v, v + xcb_get_property_value_length(reply.get()) / 4);
                break;
            }
        }
        if (strut.empty()) {
            continue;
        }
        const std::unique_ptr<xcb_get_window_attributes_reply_t, FreeDeleter> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        // Viewable means mapped along with all its parents, so a hidden panel takes no space.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            continue;
        }
        // Start and end of each band; the whole edge where only the four widths are given.
        const auto span = [&](int i, int whole) {
            // Twelve values hold the four widths and then a start and end for each edge: left (i =
            // 0) uses items 4 and 5, bottom (i = 3) items 10 and 11. Ends are inclusive, so a
            // whole edge of 1080 pixels is 0 to 1079.
            return strut.size() >= 12 ? std::pair<int, int>(static_cast<int>(strut[4 + 2 * i]),
                                                            static_cast<int>(strut[5 + 2 * i]))
                                      : std::pair<int, int>(0, whole - 1);
        };
        const int left = static_cast<int>(strut[0]);
        const int right = static_cast<int>(strut[1]);
        const int top = static_cast<int>(strut[2]);
        const int bottom = static_cast<int>(strut[3]);
        const auto [ly0, ly1] = span(0, height);
        const auto [ry0, ry1] = span(1, height);
        const auto [tx0, tx1] = span(2, width);
        const auto [bx0, bx1] = span(3, width);
        // Bands on one edge do not add up, the deepest wins: top struts of 24 and 30 leave an area
        // that starts at 30, in either order.
        for (QRect& area : areas) {
            if (left > 0 && QRect(0, ly0, left, ly1 - ly0 + 1).intersects(area)) {
                area.setLeft(std::max(area.left(), left));
            }
            if (right > 0 && QRect(width - right, ry0, right, ry1 - ry0 + 1).intersects(area)) {
                // QRect's right edge is inclusive: on a screen 3840 wide, a strut of 60 covers
                // 3780 to 3839 and the area ends at 3779.
                area.setRight(std::min(area.right(), width - right - 1));
            }
            if (top > 0 && QRect(tx0, 0, tx1 - tx0 + 1, top).intersects(area)) {
                area.setTop(std::max(area.top(), top));
            }
            // A monitor the band does not reach keeps its size: with a screen height of 1080 and a
            // strut of 40 the band starts at 1040, so a monitor covering rows 0 to 1023 is
            // untouched.
            if (bottom > 0 && QRect(bx0, height - bottom, bx1 - bx0 + 1, bottom).intersects(area)) {
                area.setBottom(std::min(area.bottom(), height - bottom - 1));
            }
        }
    }
    return areas;
}

}  // namespace

std::vector<QRect> DesktopWorkAreas(const std::vector<QRect>& monitors) {
    std::vector<QRect> areas;
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr) {
        return areas;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Stays 0, the first workspace, when the desktop does not publish the current one.
    std::uint32_t desktop = 0;
    if (const xcb_atom_t current = Atom(c, "_NET_CURRENT_DESKTOP"); current != XCB_ATOM_NONE) {
        const PropertyReply reply = Cardinals(c, root, current);
        if (reply && xcb_get_property_value_length(reply.get()) >= 4) {
            desktop = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        }
    }
    // Only asked about when it exists: the intern above does not create it.
    const xcb_atom_t atom = Atom(c, "_GTK_WORKAREAS_D" + std::to_string(desktop));
    const PropertyReply reply = atom != XCB_ATOM_NONE ? Cardinals(c, root, atom) : PropertyReply();
    if (!reply) {
        const xcb_atom_t workArea = Atom(c, "_NET_WORKAREA");
        const bool published = workArea != XCB_ATOM_NONE && Cardinals(c, root, workArea);
        // Empty if _NET_WORKAREA is there, since Qt's work area already reflects it, and also if
        // no manager runs.
        return published || !WindowManagerRuns(c) ? areas : StrutWorkAreas(c, root, monitors);
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    // Each rectangle is x, y, width, height; an incomplete group at the end is dropped, so ten
    // values give two rectangles.
    for (int i = 0; i + 3 < count; i += 4) {
        areas.emplace_back(static_cast<int>(values[i]), static_cast<int>(values[i + 1]),
                           static_cast<int>(values[i + 2]), static_cast<int>(values[i + 3]));
    }
    return areas;
}
